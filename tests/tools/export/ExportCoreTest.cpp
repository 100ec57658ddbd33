/*
 * Checks the export command inside the test process, from its argument parser and output naming to
 * whole runs against temporary folders. The small helpers build the expected texts: an error line
 * carries the program's prefix, and an expected export is formatted by the document class itself,
 * so no XML is spelled out here. Whole runs go through RunExportCommand with string streams, a
 * terminal flag and a small chunk size, which lets a test place inputs on either side of a chunk
 * boundary. The progress line, the list reader and the record of written files are also driven
 * directly, the first with a clock that the test sets by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/CTarnwellDoc.h"
#include "support/Concat.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"
#include "tools/export/BatchExport.h"
#include "tools/export/ExportProgram.h"
#include "tools/export/ExportProgress.h"
#include "tools/export/InputList.h"
#include "tools/export/WrittenFiles.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MapBytes;
using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteBytes;
using Action = ExportOptions::Action;

// Return to the first column, then the terminal sequence that erases to the end of the line. Each
// drawn progress text begins with it, so a redraw replaces the text before it and the sequence
// alone wipes the line.
constexpr const char* kClearLine = "\r\x1b[K";
// Handed to RunExportCommand as its chunk size. With 128, input 127 is the last of the first chunk
// and input 128 the first of the second; the tests below pick their indexes around that edge.
constexpr std::size_t kChunk = 128;

std::string Line(const std::string& text) {
    return "tarnwell-export: " + text + "\n";
}

// The export of a map with the one cell `cell` set.
std::string ExportOfCell(std::size_t cell) {
    // A fresh document with one cell set stands for a map file whose one set byte is at the same
    // index, so ExportOfCell(n) is what an input written with MapBytes({n}) must give.
    CTarnwellDoc doc;
    doc.m_map[cell] = true;
    return doc.FormatXml();
}

// The file names in `folder`, sorted, temporary files included.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no specified order, so a comparison with an
    // expected list needs the sort.
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the command on `args` with standard error no terminal: its status and error text.
std::pair<int, std::string> RunCommand(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    // The false says that standard error is no terminal, which keeps progress texts out of the
    // returned error text; callers can then compare it whole.
    const int status = RunExportCommand(args, out, err, false, kChunk);
    // Checked here so that each test using this helper also shows that an export leaves standard
    // output empty.
    EXPECT_EQ(out.str(), "");
    return {status, err.str()};
}

// One command line and the options it must give. When `error` is set the other fields still count:
// they hold what had been taken in before the fault was found.
struct ParseCase {
    std::vector<std::string> args;
    Action action;
    std::optional<std::string> folder;
    bool force;
    std::vector<std::string> inputs;
    std::string error;
};

TEST(ExportOptions, ParsesOptionsAndFileNames) {
    const std::optional<std::string> none;
    // Parsing goes from left to right and stops at the first fault or at help or version. So "a
    // --help --bogus" is help, while "--bogus --help" is an error. "-fx" has already set force
    // when x is refused, and its later "a" is not taken in. A value may follow its letter
    // directly, as in "-fodir"; of two -o the last one counts; after "--" even "-f" is a file
    // name.
    const std::vector<ParseCase> cases = {
        {{"a.twl"}, Action::run, none, false, {"a.twl"}, ""},
        {{"-o", "out", "-f", "a.twl", "b.twl"}, Action::run, "out", true, {"a.twl", "b.twl"}, ""},
        {{"-oout", "a"}, Action::run, "out", false, {"a"}, ""},
        {{"-fo", "out", "a"}, Action::run, "out", true, {"a"}, ""},
        {{"-fodir", "a"}, Action::run, "dir", true, {"a"}, ""},
        {{"--output=出力", "--force", "a"}, Action::run, "出力", true, {"a"}, ""},
        {{"--output", "out", "a"}, Action::run, "out", false, {"a"}, ""},
        {{"-o", "x", "-o", "y", "a"}, Action::run, "y", false, {"a"}, ""},
        {{"a", "-f", "b"}, Action::run, none, true, {"a", "b"}, ""},
        {{"--", "-f", "-", "--"}, Action::run, none, false, {"-f", "-", "--"}, ""},
        {{"-"}, Action::run, none, false, {"-"}, ""},
        {{"-h"}, Action::help, none, false, {}, ""},
        {{"a", "--help", "--bogus"}, Action::help, none, false, {"a"}, ""},
        {{"--version", "-x"}, Action::version, none, false, {}, ""},
        {{"--bogus", "--help"}, Action::run, none, false, {}, "不明なオプションです: --bogus"},
        {{"-fx", "a"}, Action::run, none, true, {}, "不明なオプションです: -x"},
        {{"--out", "x", "a"}, Action::run, none, false, {}, "不明なオプションです: --out"},
        {{"a", "-o"},
         Action::run,
         none,
         false,
         {"a"},
         "オプション -o にはフォルダーを指定してください。"},
        {{"a", "--output"},
         Action::run,
         none,
         false,
         {"a"},
         "オプション --output にはフォルダーを指定してください。"},
        {{"-o", "", "a"},
         Action::run,
         none,
         false,
         {},
         "オプション -o にはフォルダーを指定してください。"},
        {{"--output=", "a"},
         Action::run,
         none,
         false,
         {},
         "オプション --output にはフォルダーを指定してください。"},
        {{"--force=yes", "a"},
         Action::run,
         none,
         false,
         {},
         "オプション --force には値を指定できません。"},
        {{}, Action::run, none, false, {}, "書き出すファイルが指定されていません。"},
        {{"-f", "--"}, Action::run, none, true, {}, "書き出すファイルが指定されていません。"},
    };
    for (const ParseCase& c : cases) {
        const ParsedOptions parsed = ParseExportOptions(c.args);
        const std::string label = ::testing::PrintToString(c.args);
        EXPECT_EQ(parsed.error, c.error) << label;
        EXPECT_EQ(parsed.options.action, c.action) << label;
        // Compared as optionals, so a missing folder and an empty folder name would not pass for
        // each other.
        EXPECT_EQ(parsed.options.outputFolder, c.folder) << label;
        EXPECT_EQ(parsed.options.force, c.force) << label;
        EXPECT_EQ(parsed.options.inputs, c.inputs) << label;
    }
}

TEST(ExportOutput, IsTheInputsNameWithTheXmlExtension) {
    struct Case {
        std::string input;
        std::optional<std::string> folder;
        std::string output;
    };
    // Just the last extension is replaced: "a.b.twl" gives "a.b.xml". A name that is nothing but
    // ".twl" counts as having no extension and becomes ".twl.xml". "m.xml" maps to itself, so an
    // output path can equal its input. With a folder given, the input's own folder is dropped, and
    // a slash at the folder's end is not doubled.
    const std::vector<Case> cases = {
        {"maps/m.twl", std::nullopt, "maps/m.xml"},
        {"m.twl", std::nullopt, "m.xml"},
        {"maps/m", std::nullopt, "maps/m.xml"},
        {"maps/.twl", std::nullopt, "maps/.twl.xml"},
        {"a.b.twl", std::nullopt, "a.b.xml"},
        {"m.xml", std::nullopt, "m.xml"},
        {"-", std::nullopt, "-.xml"},
        {"maps/m.twl", "out", "out/m.xml"},
        {"/maps/迷路 1.twl", "/出力/", "/出力/迷路 1.xml"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutputPathFor(c.input, c.folder), c.output) << c.input;
    }
}

TEST(ExportProgress, RedrawsAtMostOncePerIntervalAndClearsOnlyAShownLine) {
    using std::chrono::milliseconds;
    enum class Step { update, clear };
    struct Case {
        int atMs;
        Step step;
        std::size_t current;
        std::string written;
    };
    const std::string line = std::string(kClearLine) + "書き出し中 ";
    // The 100 ms run from the last text drawn, not from the last call. The update at 99 is dropped
    // and the one at 100 drawn. The clear at 150 does not restart the interval: 170 is still too
    // close to 100, while 200 draws again. The clear at 160 writes nothing because the line is
    // already gone.
    const std::vector<Case> cases = {
        {0, Step::update, 1, line + "1/5"},
        {99, Step::update, 2, ""},
        {100, Step::update, 3, line + "3/5"},
        {150, Step::clear, 0, kClearLine},
        {160, Step::clear, 0, ""},
        {170, Step::update, 4, ""},
        {200, Step::update, 5, line + "5/5"},
        {250, Step::clear, 0, kClearLine},
    };
    // The test's clock. The progress object reads it through a reference, so it is declared first
    // and outlives that object; no real time passes.
    std::chrono::steady_clock::time_point now{};
    std::string written;
    ExportProgress progress(
        5, [&now] { return now; }, [&written](std::string_view text) { written += text; });
    for (const Case& c : cases) {
        now = std::chrono::steady_clock::time_point(milliseconds(c.atMs));
        // Emptied before each step, so that the comparison sees what this step wrote and nothing
        // from earlier ones.
        written.clear();
        if (c.step == Step::update) {
            progress.Update(c.current);
        } else {
            progress.Clear();
        }
        EXPECT_EQ(written, c.written) << "at " << c.atMs << " ms";
    }
}

// The progress line on a terminal: drawn at the start, cleared before a failure line and at
// the end; never when standard error is no terminal or there is one input only.
TEST(ExportCommand, ShowsProgressOnlyOnATerminalAndNeverAcrossAFailureLine) {
    const TempDir dir;
    WriteBytes(dir.File("a.twl"), MapBytes({}));
    // 899 bytes is one short of the 900 a map needs, so this input fails to load and puts a
    // failure line in the middle of the run.
    WriteBytes(dir.File("bad.twl"), MapBytes({}, 899));
    WriteBytes(dir.File("c.twl"), MapBytes({}));
    const std::string failure =
        "tarnwell-export: " + dir.File("bad.twl") + ": 予期しないファイル形式です。\n";
    const std::vector<std::string> three = {dir.File("a.twl"), dir.File("bad.twl"),
                                            dir.File("c.twl")};
    // The single input is the bad one, so this case too has a failure line to compare and the same
    // exit status 1.
    const std::vector<std::string> one = {dir.File("bad.twl")};

    struct Case {
        std::vector<std::string> args;
        bool terminal;
        bool progress;
    };
    const std::vector<Case> cases = {
        {three, false, false},
        {three, true, true},
        {one, true, false},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        // -f: every case writes the same outputs.
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "-f");
        EXPECT_EQ(RunExportCommand(args, out, err, c.terminal, kChunk), 1);
        EXPECT_EQ(out.str(), "");
        std::string text = err.str();
        if (!c.progress) {
            EXPECT_EQ(text, failure);
            continue;
        }
        // rfind with position 0 can match at the start alone, so this asks whether the text begins
        // with the first progress text.
        EXPECT_EQ(text.rfind(std::string(kClearLine) + "書き出し中 1/3", 0), 0u) << text;
        // The clear must stand directly before the failure line; otherwise the message would be
        // written onto the end of the progress text.
        EXPECT_NE(text.find(kClearLine + failure), std::string::npos) << text;
        // Nothing of the progress line is left on the screen at the end.
        EXPECT_TRUE(text.ends_with(kClearLine) || text.ends_with('\n')) << text;
        // Without the progress texts, exactly the failure line remains.
        for (const std::string& drawn :
             {std::string(kClearLine) + "書き出し中 1/3",
              std::string(kClearLine) + "書き出し中 2/3",
              std::string(kClearLine) + "書き出し中 3/3", std::string(kClearLine)}) {
            for (auto at = text.find(drawn); at != std::string::npos; at = text.find(drawn)) {
                text.erase(at, drawn.size());
            }
        }
        EXPECT_EQ(text, failure);
    }
}

TEST(ExportCommand, ReportsTheFailuresOfEveryChunkInInputOrder) {
    const TempDir dir;
    fs::create_directory(dir.Path() / "out");
    // The first input, one inside the first chunk, and three in a row across the boundary: 127,
    // 128 and 129. Failures thus occur at the end of one chunk and the start of the next, where
    // their order could go wrong.
    const std::set<std::size_t> bad = {0, 5, kChunk - 1, kChunk, kChunk + 1};
    std::vector<std::string> args = {"-o", dir.File("out")};
    std::string expected;
    std::vector<std::string> written;
    // 131 inputs make one full chunk and a second of three, of which the last, 130, is good.
    for (std::size_t n = 0; n < kChunk + 3; ++n) {
        const std::string name = Concat("m", std::to_string(n));
        args.push_back(dir.File(name + ".twl"));
        if (bad.contains(n)) {
            WriteBytes(args.back(), MapBytes({}, 899));
            expected += Line(args.back() + ": 予期しないファイル形式です。");
        } else {
            // Neighbouring inputs set different cells, so an output written from the wrong input
            // shows in its content. The remainder keeps the index within the map.
            WriteBytes(args.back(), MapBytes({n % MAP_CELLS}));
            written.push_back(name + ".xml");
        }
    }
    EXPECT_EQ(RunCommand(args), std::make_pair(1, expected));
    // Names sort as text, "m10.xml" before "m2.xml", so the expected list is sorted in the same
    // way as NamesIn sorts the folder.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(NamesIn(dir.Path() / "out"), written) << "nothing else, no temporary file";
    for (std::size_t n = 0; n < kChunk + 3; ++n) {
        if (!bad.contains(n)) {
            EXPECT_EQ(ReadText(dir.File("out/m" + std::to_string(n) + ".xml")),
                      ExportOfCell(n % MAP_CELLS));
        }
    }
}

// Inputs that lead to one output: the first writes it, the later one is refused, whether
// the first was written in the same chunk or an earlier one, and whatever the names.
TEST(ExportCommand, InputsSharingAnOutputWriteItOnceInTheirOrder) {
    struct Case {
        std::string label;
        bool force;
        std::size_t first;
        std::size_t second;
        bool throughLink;  // the second names the first's folder through a link, with no -o
    };
    // `first` and `second` are positions among the inputs. 3 and 5 fall in the same chunk; 127 and
    // 128 are the last of one and the first of the next, so there the earlier write must be
    // remembered across chunks.
    const std::vector<Case> cases = {
        {"one chunk", false, 3, 5, false},
        {"one chunk, -f", true, 3, 5, false},
        {"two chunks, -f", true, kChunk - 1, kChunk, false},
        {"linked folder, -f", true, 3, 5, true},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        for (const char* folder : {"a", "b", "out"}) {
            fs::create_directory(dir.Path() / folder);
        }
        // A relative link target is resolved from the link's own folder, so "link" leads to "a"
        // beside it.
        fs::create_directory_symlink("a", dir.Path() / "link");
        std::vector<std::string> args;
        if (c.force) {
            args.push_back("-f");
        }
        if (!c.throughLink) {
            args.insert(args.end(), {"-o", dir.File("out")});
        }
        for (std::size_t n = 0; n < kChunk + 2; ++n) {
            args.push_back(dir.File("a/m" + std::to_string(n) + ".twl"));
            WriteBytes(args.back(), MapBytes({n % MAP_CELLS}));
        }
        const std::string name = Concat("m", std::to_string(c.first));
        // The options before the inputs vary in number, so the place is counted from the end. With
        // -f and -o there are 3 words before the 130 inputs, and `second` 5 is args[8]. The input
        // that stood there is no longer named.
        args[args.size() - (kChunk + 2) + c.second] =
            dir.File((c.throughLink ? "link/" : "b/") + name + ".twl");
        // Here 899 is the cell that is set, not the file's length as in MapBytes({}, 899). Its
        // content differs from the first input's, so an output that was replaced after all would
        // be noticed.
        WriteBytes(dir.File("b/" + name + ".twl"), MapBytes({899}));

        const std::string folder = c.throughLink ? "a" : "out";
        // The refusal names the output by the path that the second input leads to, "link/m3.xml",
        // although the file written is "a/m3.xml".
        const std::string refused = dir.File((c.throughLink ? "link/" : "out/") + name + ".xml");
        EXPECT_EQ(RunCommand(args),
                  std::make_pair(1, Line(refused + " にはこの実行で既に書き出しました。-f "
                                                   "を付けても置き換えません。")))
            << c.label;
        EXPECT_EQ(ReadText(dir.File(folder + "/" + name + ".xml")),
                  ExportOfCell(c.first % MAP_CELLS))
            << c.label;
        // Only dot names are looked for, since in the linked case the folder holds the inputs as
        // well as the outputs.
        for (const std::string& entry : NamesIn(dir.Path() / folder)) {
            EXPECT_FALSE(entry.starts_with(".")) << c.label << ": " << entry;
        }
    }
}

// Two names of one existing output are two files once the first is replaced, as they
// would be one input at a time: the second is written too, not refused as locked.
TEST(ExportCommand, TwoNamesOfOneExistingOutputAreEachReplaced) {
    const TempDir dir;
    WriteBytes(dir.File("x.twl"), MapBytes({1}));
    WriteBytes(dir.File("y.twl"), MapBytes({2}));
    testsupport::WriteText(dir.File("x.xml"), "earlier");
    // Both names now share one inode, so the two outputs look like the same file before the run
    // starts.
    fs::create_hard_link(dir.Path() / "x.xml", dir.Path() / "y.xml");
    EXPECT_EQ(RunCommand({"-f", dir.File("x.twl"), dir.File("y.twl")}),
              std::make_pair(0, std::string()));
    // The two different contents show that each name got a file of its own. Written through the
    // shared inode, both names would show the same bytes.
    EXPECT_EQ(ReadText(dir.File("x.xml")), ExportOfCell(1));
    EXPECT_EQ(ReadText(dir.File("y.xml")), ExportOfCell(2));
}

TEST(ExportOptions, TakesListsOfInputsBesideTheArguments) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> inputs;
        std::vector<std::string> lists;
        bool null;
        std::string error;
    };
    // Arguments and lists are kept apart, each in its given order. -0 alone names no input, so it
    // is still an error, with `null` already set. The complaint about --text comes after the whole
    // line was read, which is why that case has both its input and its list filled in.
    const std::vector<Case> cases = {
        {{"--files-from", "-"}, {}, {"-"}, false, ""},
        {{"-0", "--files-from=l", "a", "--files-from", "m"}, {"a"}, {"l", "m"}, true, ""},
        {{"--null", "-fo", "out", "--files-from", "-"}, {}, {"-"}, true, ""},
        {{"-0"}, {}, {}, true, "書き出すファイルが指定されていません。"},
        {{"a", "--files-from"},
         {"a"},
         {},
         false,
         "オプション --files-from には入力ファイルの一覧を指定してください (標準入力は -)。"},
        {{"--files-from=", "a"},
         {},
         {},
         false,
         "オプション --files-from には入力ファイルの一覧を指定してください (標準入力は -)。"},
        {{"a", "-o"}, {"a"}, {}, false, "オプション -o にはフォルダーを指定してください。"},
        {{"-t", "a", "--files-from", "-"},
         {"a"},
         {"-"},
         false,
         "--text には表示するファイルを 1 つだけ指定してください。"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = ParseExportOptions(c.args);
        const std::string label = ::testing::PrintToString(c.args);
        EXPECT_EQ(parsed.error, c.error) << label;
        EXPECT_EQ(parsed.options.inputs, c.inputs) << label;
        EXPECT_EQ(parsed.options.lists, c.lists) << label;
        EXPECT_EQ(parsed.options.null, c.null) << label;
    }
}

// The names of `bytes` read as a list ending each with `ending`; `failure` gets the list's
// failure text.
std::vector<std::string> ListNames(const std::string& bytes, char ending, std::string& failure) {
    const TempDir dir;
    testsupport::WriteText(dir.File("list"), bytes);
    // Declared after the folder, so the list is destroyed before the folder that holds its file.
    std::unique_ptr<InputList> list = InputList::Open(dir.File("list"), ending, failure);
    std::vector<std::string> names;
    if (!list) {
        ADD_FAILURE() << failure;
        return names;
    }
    // Next gives no name both at the end of the list and when reading fails; the call to Failure
    // after the loop tells the two apart, with an empty text for a list read to its end.
    while (std::optional<std::string> name = list->Next()) {
        names.push_back(*name);
    }
    failure = list->Failure();
    return names;
}

TEST(InputList, ReadsEachNameWholeWhateverItsBytes) {
    using namespace std::string_literals;
    // Longer than the buffer, and many names that straddle a refill.
    const std::string longName(InputList::kBufferSize + 100, 'x');
    std::string many;
    std::vector<std::string> manyNames;
    for (int n = 0; n < 20000; ++n) {
        manyNames.push_back(Concat("maps/m", std::to_string(n), ".twl"));
        // The NUL is appended as a character and so becomes part of the string, ending each name
        // as in a NUL-ended list.
        many += manyNames.back() + '\0';
    }
    struct Case {
        std::string label;
        std::string bytes;
        char ending;
        std::vector<std::string> names;
        bool fails;
    };
    // Literals with NUL bytes carry the s suffix, as a plain literal would be cut at the first
    // one. Empty names between ends are skipped, and a last name without an end still counts. In
    // the last case "a" is given, then the line "b\0c" stops the reading: neither that line nor
    // "d" after it comes out.
    const std::vector<Case> cases = {
        {"lines",
         "a.twl\nwith space.twl\n-f\n\xff\xfe.twl\n",
         '\n',
         {"a.twl", "with space.twl", "-f", "\xff\xfe.twl"},
         false},
        {"blank lines, no last end", "\n\na\n\nb", '\n', {"a", "b"}, false},
        {"a carriage return is a byte of the name", "a\r\n", '\n', {"a\r"}, false},
        {"NUL-ended", "a\nb.twl\0\0 c \0--\0"s, '\0', {"a\nb.twl", " c ", "--"}, false},
        {"empty", "", '\0', {}, false},
        {"only ends", "\0\0\0"s, '\0', {}, false},
        {"a long name", "a\n" + longName + "\nb", '\n', {"a", longName, "b"}, false},
        {"many names", many, '\0', manyNames, false},
        {"a NUL in a list of lines", "a\nb\0c\nd\n"s, '\n', {"a"}, true},
    };
    for (const Case& c : cases) {
        std::string failure;
        EXPECT_EQ(ListNames(c.bytes, c.ending, failure), c.names) << c.label;
        EXPECT_EQ(failure.empty(), !c.fails) << c.label << ": " << failure;
    }
}

TEST(WrittenFiles, HoldsEveryFileAddedInRunsOfInodeNumbers) {
    WrittenFiles written;
    // Groups in any order, overlapping and touching one another.
    written.Add({{1, 12}, {1, 10}, {1, 11}});
    // Leaves a gap at 1:13. The runs are now 1:10-12, 1:14, 1:20 and 2:11.
    written.Add({{2, 11}, {1, 14}, {1, 20}});
    // 13 closes the gap and joins two runs into 1:10-14, 19 extends 1:20 downwards, and 12 is
    // already held and must change nothing.
    written.Add({{1, 13}, {1, 19}, {1, 12}});
    written.Add({{1, 11}});  // within a run already held
    for (const WrittenFiles::Id& id :
         {WrittenFiles::Id{1, 10}, {1, 14}, {1, 19}, {1, 20}, {2, 11}}) {
        EXPECT_TRUE(written.Contains(id)) << id.first << ":" << id.second;
    }
    // The numbers just outside each run, and inode number 11 under first numbers that have no run:
    // the same inode number there is another file.
    for (const WrittenFiles::Id& id :
         {WrittenFiles::Id{1, 9}, {1, 15}, {1, 18}, {1, 21}, {2, 10}, {2, 12}, {0, 11}, {3, 11}}) {
        EXPECT_FALSE(written.Contains(id)) << id.first << ":" << id.second;
    }
    // Membership alone would hold without any merging; the count shows that touching runs were
    // really joined.
    EXPECT_EQ(written.RunCount(), 3u) << "1:10-14, 1:19-20, 2:11";

    // A million outputs with new inode numbers in order, a group at a time.
    WrittenFiles many;
    for (ino_t first = 1000; first < 1'001'000; first += 8192) {
        std::vector<WrittenFiles::Id> group;
        // The bound cuts the last group short: 122 full groups cover 999,424 numbers and the 123rd
        // has the remaining 576.
        for (ino_t inode = first; inode < std::min<ino_t>(first + 8192, 1'001'000); ++inode) {
            group.emplace_back(5, inode);
        }
        many.Add(std::move(group));
    }
    // Each group starts right after the one before, so it must extend the run already held. The
    // record's size then depends on the gaps between numbers, not on how many files were written.
    EXPECT_EQ(many.RunCount(), 1u);
    EXPECT_TRUE(many.Contains({5, 1000}) && many.Contains({5, 1'000'999}));
    EXPECT_FALSE(many.Contains({5, 999}) || many.Contains({5, 1'001'000}));
}

// A list's length is not known before it is read: the progress line shows the count alone.
TEST(ExportCommand, ProgressOfAListShowsTheCountAlone) {
    const TempDir dir;
    WriteBytes(dir.File("a.twl"), MapBytes({}));
    WriteBytes(dir.File("b.twl"), MapBytes({}));
    // One input is named as an argument and one in the list, so the run has two inputs but a total
    // that is not known at its start.
    testsupport::WriteText(dir.File("list"), dir.File("b.twl") + "\n");
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> args = {"-f", dir.File("a.twl"), "--files-from",
                                           dir.File("list")};
    EXPECT_EQ(RunExportCommand(args, out, err, true, kChunk), 0);
    // The count stands without "/2", and a clear follows it at the end. There is no text for the
    // second input, as an update within 100 ms of the last draw writes nothing.
    EXPECT_EQ(err.str(), std::string(kClearLine) + "書き出し中 1" + kClearLine);
}

}  // namespace
