#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"
#include "tools/DiagnosticName.h"
#include "tools/MapLoading.h"
#include "tools/ToolProgram.h"

// The console core that every tool runs on: how it reads a command line, how a message shows
// a name, and how a map file is found, loaded and named.

namespace {

namespace fs = std::filesystem;
using testsupport::MapBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// The options of a tool made up for the walk's rules, apart from any real tool's texts.
struct WalkOptions {
    ToolAction action = ToolAction::run;
    std::string size;
    bool flag = false;
    std::vector<std::string> files;
};

std::string SetSize(WalkOptions& options, std::string_view value) {
    if (value == "bad") {
        return "bad size";
    }
    options.size = std::string(value);
    return {};
}

std::string Finish(WalkOptions& options) {
    return options.files.empty() ? "no file" : "";
}

constexpr std::array kWalkOptions{
    ToolOption<WalkOptions>{'s', "size", ToolValue::any, SetSize, "size for %1"},
    ToolOption<WalkOptions>{'n', "name", ToolValue::nonEmpty, SetSize},
    ToolOption<WalkOptions>{'f', "flag", ToolValue::none,
                            SetToolFlag<WalkOptions, &WalkOptions::flag>},
};

// No text for a missing value of its own: such a usage error still ends the walk.
constexpr ToolProgram<WalkOptions> kWalkProgram{"walk", "", "", kWalkOptions, &WalkOptions::files,
                                                Finish};

TEST(ToolArguments, WalkEndsAtTheFirstUsageErrorOrAnswer) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
        ToolAction action;
        std::vector<std::string> files;
        std::string size;
        bool flag;
    };
    const std::vector<Case> cases = {
        {{"-fs3", "a"}, "", ToolAction::run, {"a"}, "3", true},
        {{"a", "--size=", "--size", "4"}, "", ToolAction::run, {"a"}, "4", false},
        {{"-s", "bad", "-x", "a"}, "bad size", ToolAction::run, {}, "", false},
        {{"a", "-s"}, "size for -s", ToolAction::run, {"a"}, "", false},
        {{"-n", "", "a"}, "no file", ToolAction::run, {}, "", false},
        {{"--flag=1", "a"},
         "オプション --flag には値を指定できません。",
         ToolAction::run,
         {},
         "",
         false},
        {{"-fh", "-x"}, "", ToolAction::help, {}, "", true},
        {{"a", "--version", "-s", "bad"}, "", ToolAction::version, {"a"}, "", false},
        {{"--", "-h", "-"}, "", ToolAction::run, {"-h", "-"}, "", false},
    };
    for (const Case& c : cases) {
        const ParsedToolOptions<WalkOptions> parsed = ParseToolOptions(kWalkProgram, c.args);
        const std::string label = ::testing::PrintToString(c.args);
        EXPECT_EQ(parsed.error, c.error) << label;
        EXPECT_EQ(parsed.options.action, c.action) << label;
        EXPECT_EQ(parsed.options.files, c.files) << label;
        EXPECT_EQ(parsed.options.size, c.size) << label;
        EXPECT_EQ(parsed.options.flag, c.flag) << label;
    }
}

// A name in a message stays as it is unless it holds a control character or a byte that is
// no UTF-8; then it is quoted as the shell quotes it, and the shell reads it back exactly.
TEST(DiagnosticName, ShowsNamesWithControlsAsTheShellQuotesThem) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/maps/迷路 1.twl", "/maps/迷路 1.twl"},
        {"it's a \\ [*] \"name\"", "it's a \\ [*] \"name\""},
        {"\xc2\xa0no-break space", "\xc2\xa0no-break space"},
        {"evil\ntarnwell-export: ok\nx.twl", "$'evil\\ntarnwell-export: ok\\nx.twl'"},
        {"\x1b[2Jred\r", "$'\\E[2Jred\\r'"},
        {"a'b\\c\td", "$'a\\'b\\\\c\\td'"},
        {"\x01"
         "ab",
         "$'\\x01ab'"},
        {"\x7f", "$'\\x7f'"},
        {"\xff.twl", "$'\\xff.twl'"},
        {"caf\xe9 迷路", "$'caf\\xe9 迷路'"},
        {"\xc2\x9b"
         "2J",
         "$'\\xc2\\x9b2J'"},
        // The ends of C1 and of the overlong three-byte forms, and the first character past each.
        {"\xc2\x9f", "$'\\xc2\\x9f'"},
        {"\xe0\x80\x80", "$'\\xe0\\x80\\x80'"},
        {"\xe0\x9f\xbf", "$'\\xe0\\x9f\\xbf'"},
        {"\xe0\xa0\x80", "\xe0\xa0\x80"},
        {"\xed\xa0\x80", "$'\\xed\\xa0\\x80'"},
        {"\xe8\xbf", "$'\\xe8\\xbf'"},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(DiagnosticName(name), shown) << shown;
        if (shown == name) {
            continue;
        }
        const ChildProcess shell =
            ChildProcess::Run({"/bin/bash", "-c", "printf %s " + shown}, {"LC_ALL=C"});
        EXPECT_EQ(shell.output, name) << shown;
    }
}

// The current folder read once gives every path the text that reading it each time gives.
TEST(FullPathFrom, IsFullPathWhileTheFolderStays) {
    const std::string current = fs::current_path().string();
    const std::vector<std::string> paths = {
        "m.twl",  "maps/m.twl", "./m.twl",  "maps/../m.twl", "maps//m.twl",       "maps/",
        "maps/.", "..",         "../x.twl", "/abs/m.twl",    "/abs/./b/../m.twl", "//abs//m.twl",
        "",       "迷路 1.twl", "-",
    };
    for (const std::string& path : paths) {
        EXPECT_EQ(FullPathFrom(current, path), FullPath(path)) << path;
    }
    EXPECT_EQ(FullPathFrom("/", "m.twl"), "/m.twl");
    EXPECT_EQ(FullPathFrom("/no such folder", "./m.twl"), "/no such folder/m.twl");
}

TEST(LoadMapFile, LoadsAsTheEditorOpensAndReportsInItsWords) {
    const TempDir dir;
    const std::string folder = dir.Path().string();
    WriteBytes(dir.File("empty.twl"), {});
    WriteBytes(dir.File("full.twl"), std::vector<unsigned char>(900, 0xFF));
    std::vector<unsigned char> longer = MapBytes({31, 899}, 1000);
    std::fill(longer.begin() + 900, longer.end(), 1);
    WriteBytes(dir.File("long.twl"), longer);
    WriteBytes(dir.File("short.twl"), MapBytes({0}, 899));
    fs::create_directory(dir.Path() / "folder.twl");
    fs::create_directory(dir.Path() / "x");

    CellMap clear{};
    CellMap full;
    full.fill(true);
    CellMap sample{};
    sample[31] = sample[899] = true;
    struct Case {
        std::string name;
        std::optional<CellMap> cells;
        std::string failure;
    };
    const std::vector<Case> cases = {
        {"empty.twl", clear, ""},
        {"full.twl", full, ""},
        {"long.twl", sample, ""},
        {"short.twl", std::nullopt, folder + "/short.twl: 予期しないファイル形式です。"},
        {"missing.twl", std::nullopt, folder + "/missing.twl が見つかりませんでした。"},
        {"folder.twl", std::nullopt, folder + "/folder.twl へのアクセスは拒否されました。"},
        {"gone/m.twl", std::nullopt, folder + "/gone/m.twl には無効なパスが含まれています。"},
    };
    for (const Case& c : cases) {
        // Messages name the full path with its "." steps gone and the ".." after a folder
        // taken with it.
        const MapLoad load = LoadMapFile(folder + "/./x/../" + c.name);
        EXPECT_EQ(load.cells, c.cells) << c.name;
        EXPECT_EQ(load.failure, c.failure) << c.name;
    }
}

}  // namespace
