#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/CTarnwellDoc.h"
#include "support/ChildProcess.h"
#include "support/FileMetadata.h"
#include "support/MapBytes.h"
#include "support/SyscallFilter.h"
#include "support/TempDir.h"
#include "tools/merge/MergeProgram.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MapBytes;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

ChildProcess Merge(const std::vector<std::string>& args, const fs::path& folder) {
    std::vector<std::string> argv = {TARNWELL_MERGE_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    return ChildProcess::RunTool(argv, folder.string());
}

std::string Line(const std::string& text) {
    return "tarnwell-merge: " + text + "\n";
}

// The cells of the map file at `path` as the editor's document opens it.
CellMap OpenedInEditor(const std::string& path) {
    CTarnwellDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(path)) << path;
    return doc.m_map;
}

CellMap Cells(const std::vector<std::size_t>& set) {
    CellMap cells{};
    for (const std::size_t n : set) {
        cells[n] = true;
    }
    return cells;
}

TEST(MergeTool, AnswersHelpVersionAndUsageErrorsAsTheOtherToolsDo) {
    const TempDir dir;
    const ChildProcess help = Merge({"--help"}, dir.Path());
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("使い方: tarnwell-merge ", 0), 0U) << help.output;
    const ChildProcess version = Merge({"--version"}, dir.Path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("tarnwell-merge ") + TARNWELL_VERSION + "\n");

    const std::string hint = "使い方は tarnwell-merge --help で表示されます。\n";
    const std::string count =
        "元ファイル、自分側ファイル、相手側ファイルを 1 つずつ指定してください。";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{}, count},
        {{"a.twl", "b.twl"}, count},
        {{"a.twl", "b.twl", "c.twl", "d.twl"}, count},
        {{"--install", "a.twl"}, "--install にはファイルを指定できません。"},
        {{"-x", "a.twl", "b.twl", "c.twl"}, "不明なオプションです: -x"},
        {{"--install=yes"}, "オプション --install には値を指定できません。"},
    };
    for (const Case& c : cases) {
        const ChildProcess run = Merge(c.args, dir.Path());
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_EQ(run.output, Line(c.message) + hint);
    }
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(MergeTool, WritesTheMergeIntoOursAsTheEditorSavesAMap) {
    const TempDir dir;
    // Ours sets 65 and clears 31; theirs sets 470 and clears 31 too; 899 stays set. A base
    // and a side written by something other than the editor (0xFF bytes, a longer file)
    // load as the editor loads them.
    std::vector<unsigned char> base = MapBytes({31, 899});
    base[899] = 0xFF;
    std::vector<unsigned char> theirs = MapBytes({470, 899}, 1000);
    WriteBytes(dir.File("base.twl"), base);
    WriteBytes(dir.File("ours.twl"), MapBytes({65, 899}));
    WriteBytes(dir.File("theirs.twl"), theirs);
    // "--" as git's driver line passes it, and a file name that starts with "-" after it.
    fs::rename(dir.File("theirs.twl"), dir.File("-theirs.twl"));
    const ChildProcess run = Merge({"--", "base.twl", "ours.twl", "-theirs.twl"}, dir.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(ReadBytes(dir.File("ours.twl")), MapBytes({65, 470, 899}));
    EXPECT_EQ(OpenedInEditor(dir.File("ours.twl")), Cells({65, 470, 899}));
    EXPECT_EQ(ReadBytes(dir.File("base.twl")), base);
    EXPECT_EQ(ReadBytes(dir.File("-theirs.twl")), theirs);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"-theirs.twl", "base.twl", "ours.twl"}));
}

TEST(MergeTool, NamesEveryFileThatDoesNotLoadAndLeavesOursAsItWas) {
    const TempDir dir;
    const std::string at = dir.Path().string() + "/";
    const std::vector<unsigned char> ours = MapBytes({65});
    WriteBytes(dir.File("base.twl"), MapBytes({31}));
    WriteBytes(dir.File("empty.twl"), {});
    WriteBytes(dir.File("ours.twl"), ours);
    WriteBytes(dir.File("short.twl"), MapBytes({}, 899));
    WriteBytes(dir.File("theirs.twl"), MapBytes({470}));
    struct Case {
        std::vector<std::string> args;
        std::string output;
    };
    const std::string format = ": 予期しないファイル形式です。";
    const std::vector<Case> cases = {
        {{"base.twl", "ours.twl", "short.twl"}, Line(at + "short.twl" + format)},
        {{"short.twl", "ours.twl", "theirs.twl"}, Line(at + "short.twl" + format)},
        // Git's base for a file that both sides added: no ancestor, no cell-wise merge.
        {{"empty.twl", "ours.twl", "theirs.twl"},
         Line(at + "empty.twl: 元ファイルが空です。両方の側で加えられたマップはセルごとに"
                   "マージできません。")},
        {{"missing.twl", "ours.twl", "short.twl"},
         Line(at + "missing.twl が見つかりませんでした。") + Line(at + "short.twl" + format)},
    };
    for (const Case& c : cases) {
        const ChildProcess run = Merge(c.args, dir.Path());
        EXPECT_EQ(run.status, 1) << c.output;
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(ReadBytes(dir.File("ours.twl")), ours);
    }
    // An empty side is a clear map, as in the editor: only the base must be a map.
    const ChildProcess emptySide = Merge({"base.twl", "ours.twl", "empty.twl"}, dir.Path());
    EXPECT_EQ(emptySide.status, 0) << emptySide.output;
    EXPECT_EQ(ReadBytes(dir.File("ours.twl")), MapBytes({65}));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"base.twl", "empty.twl", "ours.twl",
                                                       "short.twl", "theirs.twl"}));
}

// The helper that renames the merge over OURS dies, before its link or after it, while the
// merge holds a second name: the merge fails naming OURS, which keeps its old bytes, so git
// keeps the conflict; no temporary name stays.
TEST(MergeTool, AKilledRenameHelperFailsTheMergeAndKeepsOurs) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const TempDir dir;
    WriteBytes(dir.File("base.twl"), MapBytes({31}));
    WriteBytes(dir.File("ours.twl"), MapBytes({65}));
    WriteBytes(dir.File("theirs.twl"), MapBytes({470}));
    for (const auto& filter : testsupport::SyscallFilter::KillingTheRenameHelper()) {
        const ChildProcess run =
            ChildProcess::RunTool({TARNWELL_MERGE_PROGRAM, "base.twl", "ours.twl", "theirs.twl"},
                                  dir.Path().string(), &filter);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output,
                  Line(dir.File("ours.twl") + " へのアクセス中に不明なエラーが発生しました。"));
        EXPECT_EQ(ReadBytes(dir.File("ours.twl")), MapBytes({65}));
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"base.twl", "ours.twl", "theirs.twl"}));
    }
}

// OURS keeps who may read and write it: its ACL, its user attribute, its mode.
TEST(MergeTool, OursKeepsItsACLAndAttributes) {
    const TempDir dir;
    WriteBytes(dir.File("base.twl"), MapBytes({31}));
    WriteBytes(dir.File("ours.twl"), MapBytes({65}));
    WriteBytes(dir.File("theirs.twl"), MapBytes({470}));
    std::string reason;
    if (!testsupport::GiveAclAndAttribute(dir.File("ours.twl"), reason)) {
        GTEST_SKIP() << reason;
    }
    const std::string before = testsupport::MetadataOf(dir.File("ours.twl"));
    const ChildProcess run = Merge({"base.twl", "ours.twl", "theirs.twl"}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadBytes(dir.File("ours.twl")), MapBytes({65, 470}));
    EXPECT_EQ(testsupport::MetadataOf(dir.File("ours.twl")), before);
}

// In a folder whose path is within 30 bytes of the system's limit (12), the merge replaces
// OURS, though a temporary name beside it would not fit in a path.
TEST(MergeTool, MergesInAFolderNearThePathLimit) {
    const TempDir dir;
    const std::string deep = testsupport::MakeDeepFolder(dir.Path(), PATH_MAX - 12);
    ASSERT_FALSE(deep.empty());
    WriteBytes(deep + "/b.twl", MapBytes({31}));
    WriteBytes(deep + "/o.twl", MapBytes({65}));
    WriteBytes(deep + "/t.twl", MapBytes({470}));
    const ChildProcess run = Merge({"b.twl", "o.twl", "t.twl"}, deep);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadBytes(deep + "/o.twl"), MapBytes({65, 470}));
    EXPECT_EQ(std::distance(fs::directory_iterator(deep), {}), 3) << "no temporary name";
}

// Where its folder takes no temporary file, a save would cut OURS and write it in place.
TEST(MergeTool, RefusesToWriteOursInPlace) {
    const TempDir dir;
    std::string reason;
    if (!testsupport::CanRunUnprivileged(dir.Path(), reason)) {
        GTEST_SKIP() << reason;
    }
    fs::create_directory(dir.Path() / "closed");
    const std::string ours = dir.File("closed/ours.twl");
    WriteBytes(dir.File("base.twl"), MapBytes({31}));
    WriteBytes(dir.File("theirs.twl"), MapBytes({470}));
    WriteBytes(ours, MapBytes({65}));
    ::chmod(ours.c_str(), 0666);
    ::chmod(dir.File("closed").c_str(), 0555);
    const int status = testsupport::RunInChild(
        [&] {
            std::ostringstream out;
            std::ostringstream err;
            const std::vector<std::string> args{dir.File("base.twl"), ours, dir.File("theirs.twl")};
            const int result = RunMergeCommand(args, {}, out, err);
            const std::string expected =
                Line(ours + " のフォルダーには一時ファイルを作れないため、書き込みません。");
            return result == 1 && err.str() == expected ? 0 : 1;
        },
        true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(ours), MapBytes({65}));
    ::chmod(dir.File("closed").c_str(), 0755);
}

}  // namespace
