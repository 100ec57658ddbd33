#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/CTarnwellDoc.h"
#include "support/ChildProcess.h"
#include "support/Concat.h"
#include "support/FileMetadata.h"
#include "support/HangGuard.h"
#include "support/MapBytes.h"
#include "support/OrphanAdoption.h"
#include "support/SyscallFilter.h"
#include "support/TempDir.h"
#include "tools/DiagnosticName.h"
#include "tools/export/BatchExport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MapBytes;
using testsupport::ReadBytes;
using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteBytes;
using testsupport::WriteText;

enum class Stream { both, out, err };

ChildProcess Export(const std::vector<std::string>& args, const fs::path& folder,
                    Stream stream = Stream::both) {
    std::vector<std::string> argv = {TARNWELL_EXPORT_PROGRAM};
    if (stream != Stream::both) {
        const char* script =
            stream == Stream::out ? "exec \"$@\" 2>/dev/null" : "exec \"$@\" >/dev/null";
        argv = {"/bin/sh", "-c", script, "sh", TARNWELL_EXPORT_PROGRAM};
    }
    argv.insert(argv.end(), args.begin(), args.end());
    return ChildProcess::RunTool(argv, folder.string());
}

std::string Line(const std::string& text) {
    return "tarnwell-export: " + text + "\n";
}

// What the editor's export writes for the map that `bytes` holds.
std::vector<unsigned char> EditorExport(const std::vector<unsigned char>& bytes,
                                        const TempDir& scratch) {
    CTarnwellDoc doc;
    for (std::size_t n = 0; n < doc.m_map.size() && n < bytes.size(); ++n) {
        doc.m_map[n] = bytes[n] != 0;
    }
    const std::string path = scratch.File("editor.xml");
    EXPECT_TRUE(doc.ExportXml(path));
    return ReadBytes(path);
}

std::vector<std::size_t> BorderRing() {
    std::vector<std::size_t> cells;
    for (int i = 0; i < MAP_SIZE; ++i) {
        for (const std::size_t cell : {CellIndex(i, 0), CellIndex(i, MAP_SIZE - 1), CellIndex(0, i),
                                       CellIndex(MAP_SIZE - 1, i)}) {
            cells.push_back(cell);
        }
    }
    return cells;
}

TEST(ExportTool, WritesTheEditorsExportBytesForEveryKindOfMap) {
    std::vector<unsigned char> longer = MapBytes({31, 470}, 1000);
    std::fill(longer.begin() + 900, longer.end(), 0x01);
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    const std::vector<Case> cases = {
        {"new-empty", {}},
        {"new-zeros", MapBytes({})},
        {"all-set", std::vector<unsigned char>(900, 0xFF)},
        {"border", MapBytes(BorderRing())},
        {"interior-cell", MapBytes({CellIndex(3, 1)})},
        {"1000-bytes", longer},
    };
    const TempDir dir;
    const TempDir scratch;
    std::vector<std::string> args;
    for (const Case& c : cases) {
        WriteBytes(dir.File(c.name + ".twl"), c.bytes);
        args.push_back(c.name + ".twl");
    }
    const ChildProcess run = Export(args, dir.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    for (const Case& c : cases) {
        EXPECT_EQ(ReadBytes(dir.File(c.name + ".xml")), EditorExport(c.bytes, scratch)) << c.name;
    }
}

TEST(ExportTool, ExportsTheGoodInputsOfAMixedFolderAndNamesEachBadOne) {
    const TempDir dir;
    const std::string at = dir.Path().string() + "/";
    WriteBytes(dir.File("good1.twl"), MapBytes({31}));
    WriteBytes(dir.File("short.twl"), MapBytes({}, 899));
    fs::create_directory(dir.Path() / "folder.twl");
    WriteBytes(dir.File("good2.twl"), MapBytes({}));
    std::vector<std::string> args = {"good1.twl", "short.twl", "missing.twl", "folder.twl",
                                     "good2.twl"};
    std::string expected = Line(at + "short.twl: 予期しないファイル形式です。") +
                           Line(at + "missing.twl が見つかりませんでした。") +
                           Line(at + "folder.twl へのアクセスは拒否されました。");
    if (::geteuid() != 0) {
        WriteBytes(dir.File("unreadable.twl"), MapBytes({}));
        ::chmod(dir.File("unreadable.twl").c_str(), 0);
        args.push_back("unreadable.twl");
        expected += Line(at + "unreadable.twl へのアクセスは拒否されました。");
    }
    const ChildProcess run = Export(args, dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, expected);
    const TempDir scratch;
    EXPECT_EQ(ReadBytes(dir.File("good1.xml")), EditorExport(MapBytes({31}), scratch));
    EXPECT_EQ(ReadBytes(dir.File("good2.xml")), EditorExport(MapBytes({}), scratch));
    for (const char* name : {"short.xml", "missing.xml", "folder.xml", "unreadable.xml"}) {
        EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
    }
}

// Names with line ends, terminal controls and bytes that are no UTF-8: each failure is one
// line, the names quoted as the shell quotes them, so that none can pose as a line of the
// tool's own or send controls to the terminal.
TEST(ExportTool, EachFailureIsOneLineWhateverTheNames) {
    const TempDir dir;
    const std::string at = dir.Path().string() + "/";
    const std::string forged = "evil\ntarnwell-export: x.xml exported\nx.twl";
    WriteBytes(dir.File("short\x1b[2J.twl"), MapBytes({}, 899));
    WriteBytes(dir.File("tab\tname.twl"), MapBytes({31}));
    WriteText(dir.File("tab\tname.xml"), "earlier");
    const ChildProcess run =
        Export({forged, "short\x1b[2J.twl", "tab\tname.twl", "\xff\xc2\x9b.twl"}, dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              Line("$'" + at +
                   "evil\\ntarnwell-export: x.xml exported\\nx.twl' が見つかりませんでした。") +
                  Line("$'" + at + "short\\E[2J.twl': 予期しないファイル形式です。") +
                  Line("$'" + at +
                       "tab\\tname.xml' は既にあります。置き換えるには -f を付けてください。") +
                  Line("$'" + at + "\\xff\\xc2\\x9b.twl' が見つかりませんでした。"));
    EXPECT_EQ(ReadText(dir.File("tab\tname.xml")), "earlier");

    const ChildProcess usage = Export({"--\x1b]0;title\a"}, dir.Path());
    EXPECT_EQ(usage.status, 2);
    EXPECT_EQ(usage.output, Line("不明なオプションです: $'--\\E]0;title\\a'") +
                                "使い方は tarnwell-export --help で表示されます。\n");
}

// Every call that can sync an output's data fails; syncfs too, which the program takes
// instead of syncing file by file when the machine has little waiting to be written.
const testsupport::SyscallFilter& FailingSyncs() {
    static const testsupport::SyscallFilter filter(
        {{SYS_fsync, EIO}, {SYS_fdatasync, EIO}, {SYS_syncfs, EIO}});
    return filter;
}

constexpr const char* kIoError = " へのアクセス中にハードウェア I/O エラーが報告されました。";

// The program run in `folder` on `args` under `filter`, its standard error into the file
// `log`: its exit status.
int ExportUnder(const testsupport::SyscallFilter& filter, const fs::path& folder,
                std::vector<std::string> args, const std::string& log) {
    args.insert(args.begin(), TARNWELL_EXPORT_PROGRAM);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return testsupport::RunInChild(
        [&] {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || ::dup2(out, STDERR_FILENO) < 0 || ::chdir(folder.c_str()) != 0 ||
                !filter.Install()) {
                return 100;
            }
            ::execv(argv[0], argv.data());
            return 101;
        },
        false);
}

// The sync before an output's rename fails (any call that does it): the output is
// reported, and the earlier export stays as it was, with no temporary file beside it.
TEST(ExportTool, ASyncThatFailsIsReportedAndKeepsTheEarlierExport) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const TempDir dir;
    const TempDir logs;
    WriteBytes(dir.File("m.twl"), MapBytes({31}));
    WriteText(dir.File("m.xml"), "earlier");
    EXPECT_EQ(ExportUnder(FailingSyncs(), dir.Path(), {"-f", "m.twl"}, logs.File("err")), 1);
    EXPECT_EQ(ReadText(logs.File("err")), Line(dir.File("m.xml") + kIoError));
    EXPECT_EQ(ReadText(dir.File("m.xml")), "earlier");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"m.twl", "m.xml"}));
}

// An input that does not load, then later ones whose sync fails: each failure names its own
// input, in their order, and no output is left.
TEST(ExportTool, FailuresAtLoadAndAtSyncNameTheirOwnInputsInOrder) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const TempDir dir;
    const TempDir logs;
    WriteBytes(dir.File("short.twl"), MapBytes({}, 899));
    WriteBytes(dir.File("m.twl"), MapBytes({31}));
    WriteBytes(dir.File("n.twl"), MapBytes({32}));
    EXPECT_EQ(
        ExportUnder(FailingSyncs(), dir.Path(), {"short.twl", "m.twl", "n.twl"}, logs.File("err")),
        1);
    EXPECT_EQ(ReadText(logs.File("err")),
              Line(dir.File("short.twl") + ": 予期しないファイル形式です。") +
                  Line(dir.File("m.xml") + kIoError) + Line(dir.File("n.xml") + kIoError));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"m.twl", "n.twl", "short.twl"}));
}

// The inputs of one group under a limit of open files: all else keeps 32, and each output
// waiting for its rename may hold two.
TEST(ExportTool, GroupsFitTheLimitOfOpenFiles) {
    const std::pair<std::uint64_t, std::size_t> cases[] = {
        {0, 1},      {32, 1},       {35, 1},       {36, 2},          {100, 34},          {300, 134},
        {1024, 496}, {16415, 8191}, {16416, 8192}, {1u << 20, 8192}, {UINT64_MAX, 8192},
    };
    for (const auto& [openFiles, size] : cases) {
        EXPECT_EQ(BatchExport::ChunkSizeFor(openFiles), size) << openFiles;
    }
}

// Replacing existing outputs (-f, two descriptors each) under a hard limit that the program
// cannot raise: every group fits, so every output is written.
TEST(ExportTool, ReplacesEveryOutputUnderALowHardLimitOfOpenFiles) {
    constexpr std::size_t kInputs = 120;  // more than three groups under this limit
    const TempDir dir;
    std::vector<std::string> argv = {
        "/bin/sh", "-c", "ulimit -n 100 && exec \"$@\"", "sh", TARNWELL_EXPORT_PROGRAM, "-f"};
    for (std::size_t n = 0; n < kInputs; ++n) {
        const std::string name = Concat("m", std::to_string(n));
        WriteBytes(dir.File(name + ".twl"), MapBytes({n}));
        WriteText(dir.File(name + ".xml"), "earlier");
        argv.push_back(name + ".twl");
    }
    const ChildProcess run = ChildProcess::RunTool(argv, dir.Path().string());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    for (std::size_t n = 0; n < kInputs; ++n) {
        CTarnwellDoc doc;
        doc.m_map[n] = true;
        EXPECT_EQ(ReadText(dir.File(Concat("m", std::to_string(n), ".xml"))), doc.FormatXml()) << n;
    }
}

TEST(ExportTool, ReplacesAnExistingOutputOnlyWithForce) {
    const TempDir dir;
    WriteBytes(dir.File("m.twl"), MapBytes({31}));
    WriteText(dir.File("m.xml"), "earlier");
    const timespec past[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("m.xml").c_str(), past, 0), 0);

    const ChildProcess kept = Export({"m.twl"}, dir.Path());
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.output,
              Line(dir.File("m.xml") + " は既にあります。置き換えるには -f を付けてください。"));
    EXPECT_EQ(ReadText(dir.File("m.xml")), "earlier");
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("m.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, past[1].tv_sec);

    const ChildProcess replaced = Export({"-f", "m.twl"}, dir.Path());
    EXPECT_EQ(replaced.status, 0);
    EXPECT_EQ(replaced.output, "");
    const TempDir scratch;
    EXPECT_EQ(ReadBytes(dir.File("m.xml")), EditorExport(MapBytes({31}), scratch));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"m.twl", "m.xml"}));
}

// A replaced output keeps the old one's ACL and attributes through libacl and libattr, which
// the tool loads at its first replacement: where one of them cannot be loaded, that
// replacement fails with a message and the old output stays as it was.
TEST(ExportTool, AReplacementWithoutTheAclOrAttributeLibraryFailsAndKeepsTheOldOutput) {
    for (const char* library : {"libacl.so.1", "libattr.so.1"}) {
        SCOPED_TRACE(library);
        const TempDir dir;
        const TempDir libraries;
        WriteText(libraries.File(library), "");  // found first, and no library
        WriteBytes(dir.File("m.twl"), MapBytes({31}));
        WriteText(dir.File("m.xml"), "earlier");
        const ChildProcess run =
            ChildProcess::Run({TARNWELL_EXPORT_PROGRAM, "-f", "m.twl"},
                              {"PATH=/usr/bin:/bin", "LC_ALL=C", "HOME=" + dir.Path().string(),
                               "LD_LIBRARY_PATH=" + libraries.Path().string()},
                              dir.Path().string());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output,
                  Line(dir.File("m.xml") + " へのアクセス中に不明なエラーが発生しました。"));
        EXPECT_EQ(ReadText(dir.File("m.xml")), "earlier");
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"m.twl", "m.xml"}));
    }
}

// One call never destroys its input and never overwrites what it wrote itself.
TEST(ExportTool, RefusesItsOwnInputAndItsOwnResultEvenWithForce) {
    const TempDir dir;
    const std::vector<unsigned char> input = MapBytes({31});
    WriteBytes(dir.File("x.xml"), input);
    fs::create_directory(dir.Path() / "a");
    fs::create_directory(dir.Path() / "b");
    fs::create_directory(dir.Path() / "out");
    WriteBytes(dir.File("a/m.twl"), MapBytes({31}));
    WriteBytes(dir.File("b/m.twl"), MapBytes({32}));

    const ChildProcess same = Export({"-f", "x.xml"}, dir.Path());
    EXPECT_EQ(same.status, 1);
    EXPECT_EQ(same.output, Line(dir.File("x.xml") +
                                " は入力ファイルそのものです。-f を付けても置き換えません。"));
    EXPECT_EQ(ReadBytes(dir.File("x.xml")), input);

    const ChildProcess twice = Export({"-f", "-o", "out", "a/m.twl", "b/m.twl"}, dir.Path());
    EXPECT_EQ(twice.status, 1);
    EXPECT_EQ(twice.output,
              Line(dir.File("out/m.xml") +
                   " にはこの実行で既に書き出しました。-f を付けても置き換えません。"));
    const TempDir scratch;
    EXPECT_EQ(ReadBytes(dir.File("out/m.xml")), EditorExport(MapBytes({31}), scratch));
}

TEST(ExportTool, WritesIntoAnExistingOutputFolderOnly) {
    const TempDir dir;
    fs::create_directory(dir.Path() / "in");
    fs::create_directory(dir.Path() / "出力");
    WriteBytes(dir.File("in/a.twl"), MapBytes({31}));
    WriteBytes(dir.File("b.twl"), MapBytes({}));
    WriteText(dir.File("file"), "");

    const ChildProcess run = Export({"-o", "出力", "in/a.twl", dir.File("b.twl")}, dir.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(fs::exists(dir.Path() / "出力" / "a.xml"));
    EXPECT_TRUE(fs::exists(dir.Path() / "出力" / "b.xml"));
    EXPECT_FALSE(fs::exists(dir.Path() / "in" / "a.xml"));
    EXPECT_FALSE(fs::exists(dir.Path() / "b.xml"));

    struct Case {
        std::string folder;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"gone", dir.File("gone") + " が見つかりませんでした。"},
        {"file", dir.File("file") + " には無効なパスが含まれています。"},
    };
    for (const Case& c : cases) {
        const ChildProcess refused = Export({"-o", c.folder, "b.twl"}, dir.Path());
        EXPECT_EQ(refused.status, 1) << c.folder;
        EXPECT_EQ(refused.output, Line(c.text)) << c.folder;
    }
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"b.twl", "file", "in", "出力"}));
}

TEST(ExportTool, AJapaneseFileNameRoundTrips) {
    const TempDir dir;
    WriteBytes(dir.File("迷路 1.twl"), MapBytes({CellIndex(1, 1)}));
    WriteBytes(dir.File("迷路 2.twl"), MapBytes({}, 10));
    const ChildProcess run = Export({"迷路 1.twl", "迷路 2.twl"}, dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, Line(dir.File("迷路 2.twl") + ": 予期しないファイル形式です。"));
    const TempDir scratch;
    EXPECT_EQ(ReadBytes(dir.File("迷路 1.xml")),
              EditorExport(MapBytes({CellIndex(1, 1)}), scratch));
}

TEST(ExportTool, AUsageErrorNamesTheFaultAndPointsToHelp) {
    const TempDir dir;
    WriteBytes(dir.File("a.twl"), MapBytes({}));
    struct Case {
        std::vector<std::string> args;
        std::string fault;
    };
    const std::vector<Case> cases = {
        {{"-x", "a.twl"}, "不明なオプションです: -x"},
        {{"a.twl", "-o"}, "オプション -o にはフォルダーを指定してください。"},
        {{"--force=1", "a.twl"}, "オプション --force には値を指定できません。"},
        {{}, "書き出すファイルが指定されていません。"},
        {{"--text"}, "書き出すファイルが指定されていません。"},
        {{"--text", "a.twl", "a.twl"}, "--text には表示するファイルを 1 つだけ指定してください。"},
        {{"-tf", "a.twl"}, "--text はファイルを書き出さないので、-o と -f は指定できません。"},
        {{"a.twl", "-o", ".", "--text"},
         "--text はファイルを書き出さないので、-o と -f は指定できません。"},
    };
    for (const Case& c : cases) {
        const ChildProcess run = Export(c.args, dir.Path(), Stream::err);
        EXPECT_EQ(run.status, 2) << c.fault;
        EXPECT_EQ(run.output, Line(c.fault) + "使い方は tarnwell-export --help で表示されます。\n");
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.twl"}) << "nothing exported";
}

TEST(ExportTool, HelpAndVersionGoToStandardOutput) {
    const TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string start;
    };
    const std::vector<Case> cases = {
        {{"-h"}, "使い方: tarnwell-export [-o フォルダー] [-f] ファイル.twl...\n"},
        {{"missing.twl", "--help"}, "使い方: tarnwell-export"},
        {{"--version"}, std::string("tarnwell-export ") + TARNWELL_VERSION + "\n"},
    };
    for (const Case& c : cases) {
        const ChildProcess out = Export(c.args, dir.Path(), Stream::out);
        EXPECT_EQ(out.status, 0);
        EXPECT_EQ(out.output.rfind(c.start, 0), 0u) << out.output;
        EXPECT_EQ(Export(c.args, dir.Path(), Stream::err).output, "");
    }
    EXPECT_EQ(Export({"--version"}, dir.Path(), Stream::out).output, cases.back().start)
        << "the version line and nothing else";
    EXPECT_TRUE(dir.Entries().empty());
}

// The text form of a map: its rows numbered from 00, '#' for set and '.' for clear cells.
std::string MapText(const std::vector<std::size_t>& setCells) {
    std::string text;
    for (int row = 0; row < MAP_SIZE; ++row) {
        text += Concat(row < 10 ? "0" : "", std::to_string(row), " ");
        for (int col = 0; col < MAP_SIZE; ++col) {
            const bool set =
                std::find(setCells.begin(), setCells.end(), CellIndex(col, row)) != setCells.end();
            text += set ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

TEST(ExportTool, TextPrintsTheMapAsTheEditorLoadsIt) {
    const TempDir dir;
    std::vector<unsigned char> longer = MapBytes({CellIndex(3, 1), CellIndex(29, 29)}, 1000);
    std::fill(longer.begin() + 900, longer.end(), 0xFF);
    longer[CellIndex(3, 1)] = 0x7F;
    std::vector<std::size_t> everyCell(MAP_CELLS);
    for (std::size_t n = 0; n < everyCell.size(); ++n) {
        everyCell[n] = n;
    }
    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"empty.twl", {}, MapText({})},
        {"all-set.twl", std::vector<unsigned char>(900, 0xFF), MapText(everyCell)},
        // The bytes the editor does not read still show, by their number.
        {"-longer.twl", longer,
         MapText({CellIndex(3, 1), CellIndex(29, 29)}) +
             "900 バイトの後に 100 バイト (エディターは読みません)\n"},
        {"901.twl", MapBytes({0}, 901),
         MapText({0}) + "900 バイトの後に 1 バイト (エディターは読みません)\n"},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.File(c.name), c.bytes);
        for (const char* option : {"--text", "--textconv"}) {
            const ChildProcess run = Export({option, "--", c.name}, dir.Path());
            EXPECT_EQ(run.status, 0) << c.name << " " << option;
            EXPECT_EQ(run.output, c.text) << c.name << " " << option;
        }
    }
    EXPECT_EQ(dir.Entries(),
              (std::vector<std::string>{"-longer.twl", "901.twl", "all-set.twl", "empty.twl"}))
        << "nothing written";
}

// Git's textconv: a map that does not load is one line of text in place of its rows, on
// standard output alone, and the call succeeds, so that git goes on and shows the rest.
TEST(ExportTool, TextconvOfAMapThatDoesNotLoadIsOneLineOfText) {
    const TempDir dir;
    const std::string at = dir.Path().string() + "/";
    WriteBytes(dir.File("short.twl"), MapBytes({}, 899));
    WriteBytes(dir.File("one.twl"), MapBytes({}, 1));
    struct Case {
        std::string name;
        std::string line;
    };
    const Case cases[] = {
        {"short.twl", "予期しないファイル形式です。 (899 バイト)"},
        {"one.twl", "予期しないファイル形式です。 (1 バイト)"},
        {"missing.twl", at + "missing.twl が見つかりませんでした。"},
    };
    for (const Case& c : cases) {
        const ChildProcess out = Export({"--textconv", c.name}, dir.Path(), Stream::out);
        EXPECT_EQ(out.status, 0) << c.name;
        EXPECT_EQ(out.output, "エディターで開けないマップです: " + c.line + "\n") << c.name;
        EXPECT_EQ(Export({"--textconv", c.name}, dir.Path(), Stream::err).output, "") << c.name;
    }
}

TEST(ExportTool, TextOfAMapThatDoesNotLoadIsItsFailure) {
    const TempDir dir;
    const std::string at = dir.Path().string() + "/";
    WriteBytes(dir.File("short.twl"), MapBytes({}, 899));
    WriteBytes(dir.File("map.twl"), MapBytes({}));
    const ChildProcess shortMap = Export({"-t", "short.twl"}, dir.Path());
    EXPECT_EQ(shortMap.status, 1);
    EXPECT_EQ(shortMap.output, Line(at + "short.twl: 予期しないファイル形式です。"));
    const ChildProcess missing = Export({"-t", "missing.twl"}, dir.Path());
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.output, Line(at + "missing.twl が見つかりませんでした。"));
    // A reader that cannot take the text must not leave the caller with a cut map.
    const ChildProcess full = ChildProcess::Run(
        {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh", TARNWELL_EXPORT_PROGRAM, "-t", "map.twl"},
        {"PATH=/usr/bin:/bin", "LC_ALL=C"}, dir.Path().string());
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.output, Line("標準出力に書き出せませんでした。"));
}

// How StartExport runs the program.
struct Start {
    rlim_t openFiles = 0;  // the limit of open files, soft and hard, when not 0
    const testsupport::SyscallFilter* filter = nullptr;
    int standardInput = -1;  // the descriptor that becomes its standard input, when not -1
    std::string errorLog;    // the file that takes its standard error; discarded when empty
    bool ownGroup = false;   // it leads a process group of its own, its helpers in it
};

// The program started in `folder` on `args`, running on while the test goes on; its output
// is discarded. The stop signals take their usual effect in it, whatever the test inherited.
pid_t StartExport(const std::vector<std::string>& args, const fs::path& folder,
                  const Start& start = {}) {
    std::vector<std::string> words = {TARNWELL_EXPORT_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "LC_ALL=C",
                                            "HOME=" + folder.string()};
    const auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> result;
        for (std::string& text : strings) {
            result.push_back(text.data());
        }
        result.push_back(nullptr);
        return result;
    };
    auto argv = pointers(words);
    auto envp = pointers(environment);
    const char* errorLog = start.errorLog.empty() ? "/dev/null" : start.errorLog.c_str();
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    // Only async-signal-safe calls between fork and exec.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    const int log = ::open(errorLog, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(log, STDERR_FILENO);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) {
        ::signal(signal, SIG_DFL);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (start.ownGroup) {
        ::setpgid(0, 0);
    }
    const rlimit limit{start.openFiles, start.openFiles};
    if ((start.standardInput >= 0 && ::dup2(start.standardInput, STDIN_FILENO) < 0) ||
        ::chdir(folder.c_str()) != 0 ||
        (start.openFiles != 0 && ::setrlimit(RLIMIT_NOFILE, &limit) != 0) ||
        (start.filter != nullptr && !start.filter->Install())) {
        ::_exit(126);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
}

// Asked to stop while it works through many inputs, the program ends by that signal once
// the chunk at hand is in place: whole chunks of complete outputs and no temporary file.
TEST(ExportTool, AStopSignalTakesEffectBetweenChunksAndLeavesNoTemporaryFile) {
    const testsupport::HangGuard guard;
    // Under a low limit of open files, so that the chunks are small.
    constexpr rlim_t kOpenFiles = 300;
    const std::size_t kChunk = BatchExport::ChunkSizeFor(kOpenFiles);
    const std::size_t kInputs = 40 * kChunk;
    const TempDir dir;
    const testsupport::OrphanAdoption adoption;  // an export an assertion left running ends
    std::vector<std::string> names;
    for (std::size_t n = 0; n < kInputs; ++n) {
        names.push_back(Concat("m", std::to_string(n), ".twl"));
        WriteBytes(dir.File(names.back()), MapBytes({n % MAP_CELLS}));
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const fs::path out = dir.Path() / ("out" + std::to_string(signal));
        fs::create_directory(out);
        std::vector<std::string> args = {"-o", out.string()};
        args.insert(args.end(), names.begin(), names.end());
        const pid_t pid = StartExport(args, dir.Path(), Start{kOpenFiles, nullptr, -1, {}, false});
        ASSERT_GT(pid, 0);
        // Signalled once it has put its first outputs in place.
        int status = 0;
        pid_t ended = 0;
        while (!fs::exists(out / "m0.xml") && (ended = ::waitpid(pid, &status, WNOHANG)) == 0) {
            ::usleep(200);
        }
        ASSERT_EQ(ended, 0) << "ended before it was signalled";
        ASSERT_EQ(::kill(pid, signal), 0);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;

        std::size_t written = 0;
        for (const auto& entry : fs::directory_iterator(out)) {
            const std::string name = entry.path().filename().string();
            ASSERT_FALSE(name.starts_with(".")) << signal << ": " << name;
            CTarnwellDoc doc;
            doc.m_map[std::stoul(name.substr(1)) % MAP_CELLS] = true;
            EXPECT_EQ(ReadText(entry.path().string()), doc.FormatXml()) << name;
            ++written;
        }
        EXPECT_EQ(written % kChunk, 0u) << signal << ": " << written;
        EXPECT_LT(written, kInputs) << signal;
    }
}

// What a kill test kills: the program alone, or its whole process group, its rename helper
// with it (as a container's or CI's stop does).
enum class Kill { program, group };

// The temporary names in `folder`.
std::vector<std::string> TemporaryNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".tarnwell-")) {
            names.push_back(name);
        }
    }
    return names;
}

// Exports that replace their outputs (-f), killed (SIGKILL) at random moments of their run,
// alternately from two sets of maps of the same names (under `filter`, when given). Every
// kill leaves each output whole, from one set or the other; a temporary name that a kill
// leaves stays for the next run, and after a last run that is not killed none is left. The
// result is the number of kills that left a temporary name.
int KillExportsAtRandom(const testsupport::SyscallFilter* filter, Kill target) {
    constexpr int kKills = 150;
    constexpr std::size_t kMaps = 50;
    const TempDir dir;
    const testsupport::OrphanAdoption adoption;
    fs::create_directory(dir.Path() / "out");
    std::array<std::vector<std::string>, 2> args;
    std::array<std::vector<std::string>, 2> exports;
    for (std::size_t set = 0; set < 2; ++set) {
        const std::string folder = set == 0 ? "a" : "b";
        fs::create_directory(dir.Path() / folder);
        args[set] = {"-f", "-o", "out"};
        for (std::size_t n = 0; n < kMaps; ++n) {
            const std::size_t cell = n + set * kMaps;
            args[set].push_back(Concat(folder, "/m", std::to_string(n), ".twl"));
            WriteBytes(dir.File(args[set].back()), MapBytes({cell}));
            CTarnwellDoc doc;
            doc.m_map[cell] = true;
            exports[set].push_back(doc.FormatXml());
        }
    }
    const Start start{0, filter, -1, {}, true};
    // The length of a whole run, over which the kills spread.
    const auto began = std::chrono::steady_clock::now();
    const pid_t first = StartExport(args[0], dir.Path(), start);
    int status = 0;
    if (first <= 0 || ::waitpid(first, &status, 0) != first || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the first export did not succeed: status " << status;
        return -1;
    }
    const auto run = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - began);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> delay(0, run.count());

    int littered = 0;
    for (int kill = 0, attempt = 0; kill < kKills && attempt < 3 * kKills; ++attempt) {
        const std::vector<std::string> before = TemporaryNames(dir.Path() / "out");
        const pid_t pid = StartExport(args[attempt % 2], dir.Path(), start);
        if (pid <= 0) {
            ADD_FAILURE() << "cannot start the export";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(target == Kill::group ? -pid : pid, SIGKILL);
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        adoption.WaitForAll();
        if (WIFSIGNALED(status)) {
            ++kill;
        }
        for (const auto& entry : fs::directory_iterator(dir.Path() / "out")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(".tarnwell-")) {
                continue;
            }
            const std::size_t n = std::stoul(name.substr(1));
            const std::string text = ReadText(entry.path().string());
            if (text != exports[0].at(n) && text != exports[1].at(n)) {
                ADD_FAILURE() << "attempt " << attempt << ": " << name << " is not whole";
                return -1;
            }
        }
        const std::vector<std::string> after = TemporaryNames(dir.Path() / "out");
        const bool left = std::any_of(after.begin(), after.end(), [&](const std::string& name) {
            return std::find(before.begin(), before.end(), name) == before.end();
        });
        littered += left ? 1 : 0;
    }
    std::cout << littered << " of " << kKills << " kills left a temporary name\n";
    const pid_t last = StartExport(args[0], dir.Path(), start);
    EXPECT_TRUE(last > 0 && ::waitpid(last, &status, 0) == last && WIFEXITED(status) &&
                WEXITSTATUS(status) == 0)
        << "status " << status;
    EXPECT_EQ(TemporaryNames(dir.Path() / "out"), std::vector<std::string>{})
        << "a run that is not killed leaves none of the names that the killed ones left";
    return littered;
}

// Syncs that return at once without syncing. A kill loses nothing that reached the page
// cache, so they change nothing of what a kill leaves; without them a run's length, over
// which the kills spread, is the program's work and not the disk's load of the moment.
const std::initializer_list<testsupport::SyscallFilter::Rule> kSkippedSyncs = {
    {SYS_fsync, 0}, {SYS_fdatasync, 0}, {SYS_syncfs, 0}};

// Each output is unnamed until it takes its place, and a kill of the program alone does not
// stop the helper between its link and its rename, so it leaves nothing.
TEST(ExportTool, AKilledExportLeavesWholeOutputsAndNoTemporaryFile) {
    const testsupport::SyscallFilter filter(kSkippedSyncs);
    EXPECT_EQ(KillExportsAtRandom(testsupport::SyscallFilter::IsAvailable() ? &filter : nullptr,
                                  Kill::program),
              0);
}

// A kill of the whole group may stop the helper between a link and its rename; the next run
// removes the name it left.
TEST(ExportTool, AKilledProcessGroupLeavesWholeOutputsAndTheNextRunClearsWhatItLeft) {
    const testsupport::SyscallFilter filter(kSkippedSyncs);
    EXPECT_GE(KillExportsAtRandom(testsupport::SyscallFilter::IsAvailable() ? &filter : nullptr,
                                  Kill::group),
              0);
}

// Where unnamed files are refused, the named temporary files keep every output whole, and
// the next run removes those that the killed ones left.
TEST(ExportTool, AKilledExportWithNamedTemporaryFilesLeavesWholeOutputs) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const auto filter = testsupport::SyscallFilter::RefusingUnnamedFiles().With(kSkippedSyncs);
    for (const Kill target : {Kill::program, Kill::group}) {
        EXPECT_GT(KillExportsAtRandom(&filter, target), 0) << "the temporary files were named";
    }
}

// An export that runs while another is stopped half way in the same folder, with its named
// temporary files there, leaves them alone: the other one then ends as if it were alone.
TEST(ExportTool, ARunningExportsTemporaryFilesAreNeverRemoved) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    constexpr std::size_t kMaps = 2000;
    const TempDir dir;
    fs::create_directory(dir.Path() / "out");
    std::vector<std::string> args = {"-f", "-o", "out"};
    for (std::size_t n = 0; n < kMaps; ++n) {
        args.push_back(Concat("m", std::to_string(n), ".twl"));
        WriteBytes(dir.File(args.back()), MapBytes({n % MAP_CELLS}));
    }
    WriteBytes(dir.File("other.twl"), MapBytes({31}));
    const auto filter = testsupport::SyscallFilter::RefusingUnnamedFiles().With(kSkippedSyncs);
    const pid_t pid = StartExport(args, dir.Path(), Start{0, &filter, -1, {}, false});
    ASSERT_GT(pid, 0);
    std::vector<std::string> live;
    int status = 0;
    while (live.empty() && ::waitpid(pid, &status, WNOHANG) == 0) {
        live = TemporaryNames(dir.Path() / "out");
    }
    ASSERT_FALSE(live.empty()) << "the export ended before it was seen at work";
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    live = TemporaryNames(dir.Path() / "out");
    const ChildProcess other = Export({"-f", "-o", "out", "other.twl"}, dir.Path());
    EXPECT_EQ(other.status, 0) << other.output;
    const std::vector<std::string> after = TemporaryNames(dir.Path() / "out");
    for (const std::string& name : live) {
        EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << name;
    }
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (std::size_t n = 0; n < kMaps; ++n) {
        CTarnwellDoc doc;
        doc.m_map[n % MAP_CELLS] = true;
        EXPECT_EQ(ReadText(dir.File(Concat("out/m", std::to_string(n), ".xml"))), doc.FormatXml())
            << n;
    }
    EXPECT_EQ(TemporaryNames(dir.Path() / "out"), std::vector<std::string>{});
}

// The program run in `folder` with the bytes of the file `list` piped to its standard input,
// as `find -print0 | tarnwell-export --null --files-from -` runs it.
ChildProcess ExportPiped(const std::string& list, const std::vector<std::string>& args,
                         const fs::path& folder) {
    std::vector<std::string> argv = {"/bin/sh", "-c", "cat \"$0\" | exec \"$@\"", list,
                                     TARNWELL_EXPORT_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    return ChildProcess::RunTool(argv, folder.string());
}

// A list names maps whatever bytes their names hold, a leading "-" included, with -o and -f;
// a name that does not load is reported in its place and the others are exported.
TEST(ExportTool, FilesFromExportsTheListsNamesInTheirOrder) {
    const TempDir dir;
    const TempDir scratch;
    const std::string at = dir.Path().string() + "/";
    struct Name {
        std::string name;
        bool inLines;  // a name that a list of lines can hold
    };
    const std::vector<Name> names = {
        {"with space.twl", true},     {"missing 1.twl", true}, {"line\nend.twl", false},
        {"\xff\xfe bytes.twl", true}, {"-f.twl", true},        {"--null.twl", true},
        {"missing\n2.twl", false},
    };
    struct Case {
        std::string label;
        bool null;
        bool piped;
    };
    for (const Case& c :
         {Case{"NUL-ended, piped", true, true}, Case{"lines, a file", false, false}}) {
        const fs::path out = dir.Path() / ("out " + c.label);
        fs::create_directory(out);
        WriteText((out / "with space.xml").string(), "earlier");
        const char ending = c.null ? '\0' : '\n';
        std::string list;
        std::string expected;
        for (std::size_t n = 0; n < names.size(); ++n) {
            const std::string& name = names[n].name;
            if (!c.null && !names[n].inLines) {
                continue;
            }
            // An empty name between two ends names nothing.
            list += name + ending + (n == 2 ? std::string(1, ending) : "");
            if (name.starts_with("missing")) {
                expected += Line(DiagnosticName(at + name) + " が見つかりませんでした。");
            } else {
                WriteBytes(dir.File(name), MapBytes({n + 31}));
            }
        }
        list.pop_back();  // the last name needs no end
        const std::string listPath = scratch.File("list");
        WriteText(listPath, list);
        std::vector<std::string> args = {"-f", "-o", out.string(), "--files-from",
                                         c.piped ? "-" : listPath};
        if (c.null) {
            args.insert(args.begin() + 1, "--null");
        }
        const ChildProcess run =
            c.piped ? ExportPiped(listPath, args, dir.Path()) : Export(args, dir.Path());
        EXPECT_EQ(run.status, 1) << c.label;
        EXPECT_EQ(run.output, expected) << c.label;
        std::vector<std::string> written;
        for (std::size_t n = 0; n < names.size(); ++n) {
            const std::string& name = names[n].name;
            if ((c.null || names[n].inLines) && !name.starts_with("missing")) {
                const std::string xml = name.substr(0, name.size() - 4) + ".xml";
                written.push_back(xml);
                EXPECT_EQ(ReadBytes((out / xml).string()),
                          EditorExport(MapBytes({n + 31}), scratch))
                    << c.label << ": " << xml;
            }
        }
        std::sort(written.begin(), written.end());
        std::vector<std::string> entries;
        for (const auto& entry : fs::directory_iterator(out)) {
            entries.push_back(entry.path().filename().string());
        }
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, written) << c.label;
    }
}

// An empty list is a call with nothing to do. A list that cannot be read is a usage error
// before anything is written; one that fails part way stops there, after what it gave.
TEST(ExportTool, AnEmptyListExportsNothingAndAListThatCannotBeReadIsAUsageError) {
    const TempDir dir;
    const std::string at = dir.Path().string() + "/";
    WriteBytes(dir.File("a.twl"), MapBytes({31}));
    WriteBytes(dir.File("b.twl"), MapBytes({32}));
    WriteText(dir.File("empty.list"), "");
    WriteText(dir.File("nul.list"), std::string("b.twl\nc\0.twl\nd.twl\n", 19));
    fs::create_directory(dir.Path() / "folder.list");
    const std::string hint = "使い方は tarnwell-export --help で表示されます。\n";
    const std::string notRead = "入力ファイルの一覧を読み込めませんでした: ";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string output;
        std::vector<std::string> exported;
    };
    std::vector<Case> cases = {
        {{"--files-from", "empty.list"}, 0, "", {}},
        {{"-0", "--files-from=/dev/null"}, 0, "", {}},
        {{"a.twl", "--files-from", "missing.list"},
         2,
         Line(notRead + at + "missing.list が見つかりませんでした。") + hint,
         {}},
        {{"a.twl", "--files-from", "folder.list"},
         2,
         Line(notRead + at + "folder.list へのアクセスは拒否されました。") + hint,
         {}},
        {{"--files-from"},
         2,
         Line("オプション --files-from には入力ファイルの一覧を指定してください (標準入力は -)。") +
             hint,
         {}},
        {{"--text", "--files-from", "empty.list"},
         2,
         Line("--text には表示するファイルを 1 つだけ指定してください。") + hint,
         {}},
        {{"a.twl", "--files-from", "nul.list"},
         2,
         Line(at + "nul.list には NUL 文字があります。NUL で区切った一覧には --null を付けて"
                   "ください。"),
         {"a.xml", "b.xml"}},
    };
    if (::geteuid() != 0) {
        WriteText(dir.File("unreadable.list"), "a.twl\n");
        ::chmod(dir.File("unreadable.list").c_str(), 0);
        cases.push_back(
            {{"--files-from", "unreadable.list"},
             2,
             Line(notRead + at + "unreadable.list へのアクセスは拒否されました。") + hint,
             {}});
    }
    for (const Case& c : cases) {
        const std::string label = ::testing::PrintToString(c.args);
        const ChildProcess run = Export(c.args, dir.Path());
        EXPECT_EQ(run.status, c.status) << label;
        EXPECT_EQ(run.output, c.output) << label;
        for (const char* name : {"a.xml", "b.xml", "d.xml"}) {
            const bool exported =
                std::find(c.exported.begin(), c.exported.end(), name) != c.exported.end();
            EXPECT_EQ(fs::exists(dir.Path() / name), exported) << label << ": " << name;
            fs::remove(dir.Path() / name);
        }
    }
}

// The list is read only as far as the chunk at hand: the first chunk is in place while the
// rest of the list has not been written yet.
TEST(ExportTool, FilesFromReadsTheListOnlyAsTheChunksNeedIt) {
    constexpr rlim_t kOpenFiles = 300;
    const std::size_t kChunk = BatchExport::ChunkSizeFor(kOpenFiles);
    const TempDir dir;
    fs::create_directory(dir.Path() / "out");
    std::string first;
    std::string rest;
    for (std::size_t n = 0; n < 2 * kChunk + 1; ++n) {
        const std::string name = Concat("m", std::to_string(n), ".twl");
        WriteBytes(dir.File(name), MapBytes({n % MAP_CELLS}));
        (n < kChunk ? first : rest) += name + '\0';
    }
    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe2(pipe.data(), O_CLOEXEC), 0);
    const pid_t pid = StartExport({"-0", "--files-from", "-", "-o", "out"}, dir.Path(),
                                  Start{kOpenFiles, nullptr, pipe[0], {}, false});
    ::close(pipe[0]);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::write(pipe[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    // Generous for a busy machine: one chunk takes well under a second.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const fs::path last = dir.Path() / "out" / Concat("m", std::to_string(kChunk - 1), ".xml");
    while (!fs::exists(last) && std::chrono::steady_clock::now() < deadline) {
        ::usleep(1000);
    }
    EXPECT_TRUE(fs::exists(last)) << "the first chunk waited for the whole list";
    ASSERT_EQ(::write(pipe[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    ::close(pipe[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (std::size_t n = 0; n < 2 * kChunk + 1; ++n) {
        CTarnwellDoc doc;
        doc.m_map[n % MAP_CELLS] = true;
        EXPECT_EQ(ReadText(dir.File(Concat("out/m", std::to_string(n), ".xml"))), doc.FormatXml())
            << n;
    }
}

// The helper that renames the outputs over the old ones dies, before its first link or
// after it: every output it left is named, keeps its old bytes, and no temporary name
// stays; the export exits 1.
TEST(ExportTool, AKilledRenameHelperNamesEveryOutputItLeft) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    constexpr std::size_t kMaps = 40;
    const TempDir dir;
    std::vector<std::string> args = {"-f"};
    std::string expected;
    for (std::size_t n = 0; n < kMaps; ++n) {
        const std::string name = Concat("m", std::to_string(n));
        WriteBytes(dir.File(name + ".twl"), MapBytes({n}));
        args.push_back(name + ".twl");
        expected += Line(dir.File(name + ".xml") + " へのアクセス中に不明なエラーが発生しました。");
    }
    for (const auto& filter : testsupport::SyscallFilter::KillingTheRenameHelper()) {
        for (std::size_t n = 0; n < kMaps; ++n) {
            WriteText(dir.File(Concat("m", std::to_string(n), ".xml")), "earlier");
        }
        const std::vector<std::string> before = dir.Entries();
        std::vector<std::string> argv = {TARNWELL_EXPORT_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        const ChildProcess run = ChildProcess::RunTool(argv, dir.Path().string(), &filter);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, expected);
        for (std::size_t n = 0; n < kMaps; ++n) {
            EXPECT_EQ(ReadText(dir.File(Concat("m", std::to_string(n), ".xml"))), "earlier") << n;
        }
        EXPECT_EQ(dir.Entries(), before) << "no temporary name";
    }
}

// The first child of process `pid`, or 0 while it has none.
pid_t ChildOf(pid_t pid) {
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                           "/children");
    pid_t child = 0;
    return children >> child ? child : 0;
}

// The rename helper of an export -f of thousands of maps, killed (SIGKILL) as soon as it is
// seen, in a bounded number of runs: no run exits 0 while an output holds its old bytes,
// every output left with them is named, and no temporary name stays. The syncs are skipped,
// as for the other kill tests.
TEST(ExportTool, AnExportWhoseRenameHelperIsKilledNeverPassesForDone) {
    constexpr std::size_t kMaps = 2000;
    constexpr int kRuns = 4;
    const TempDir dir;
    const TempDir logs;
    fs::create_directory(dir.Path() / "out");
    std::vector<std::string> args = {"-f", "-o", "out"};
    std::vector<std::string> exports;
    for (std::size_t n = 0; n < kMaps; ++n) {
        args.push_back(Concat("m", std::to_string(n), ".twl"));
        WriteBytes(dir.File(args.back()), MapBytes({n % MAP_CELLS}));
        CTarnwellDoc doc;
        doc.m_map[n % MAP_CELLS] = true;
        exports.push_back(doc.FormatXml());
    }
    const testsupport::SyscallFilter skippedSyncs(kSkippedSyncs);
    const Start start{0, testsupport::SyscallFilter::IsAvailable() ? &skippedSyncs : nullptr, -1,
                      logs.File("err"), false};
    int cutShort = 0;
    for (int run = 0; run < kRuns; ++run) {
        for (std::size_t n = 0; n < kMaps; ++n) {
            WriteText(dir.File(Concat("out/m", std::to_string(n), ".xml")), "earlier");
        }
        const pid_t pid = StartExport(args, dir.Path(), start);
        ASSERT_GT(pid, 0);
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0) {
            if (const pid_t helper = ChildOf(pid); helper > 0) {
                ::kill(helper, SIGKILL);
                break;
            }
        }
        if (ended == 0) {
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        }
        ASSERT_TRUE(WIFEXITED(status)) << status;
        const std::string log = ReadText(logs.File("err"));
        std::size_t old = 0;
        for (std::size_t n = 0; n < kMaps; ++n) {
            const std::string output = dir.File(Concat("out/m", std::to_string(n), ".xml"));
            const std::string text = ReadText(output);
            if (text == "earlier") {
                ++old;
                EXPECT_NE(log.find(Line(output + " へのアクセス中に不明なエラーが発生しました。")),
                          std::string::npos)
                    << output << " is not named";
            } else {
                EXPECT_EQ(text, exports[n]) << output;
            }
        }
        EXPECT_EQ(WEXITSTATUS(status), old == 0 ? 0 : 1) << old << " outputs left";
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "out"), {}),
                  static_cast<std::ptrdiff_t>(kMaps))
            << "no temporary name";
        cutShort += old != 0 ? 1 : 0;
    }
    std::cout << cutShort << " of " << kRuns << " runs had their helper killed before its end\n";
    EXPECT_GT(cutShort, 0) << "no kill landed while the helper worked";
}

// An output replaced with -f keeps its ACL, its user attribute and its mode.
TEST(ExportTool, AReplacedOutputKeepsItsACLAndAttributes) {
    const TempDir dir;
    WriteBytes(dir.File("m.twl"), MapBytes({31}));
    WriteText(dir.File("m.xml"), "earlier");
    std::string reason;
    if (!testsupport::GiveAclAndAttribute(dir.File("m.xml"), reason)) {
        GTEST_SKIP() << reason;
    }
    const std::string before = testsupport::MetadataOf(dir.File("m.xml"));
    const ChildProcess run = Export({"-f", "m.twl"}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.output;
    const TempDir scratch;
    EXPECT_EQ(ReadBytes(dir.File("m.xml")), EditorExport(MapBytes({31}), scratch));
    EXPECT_EQ(testsupport::MetadataOf(dir.File("m.xml")), before);
}

// In a folder whose path is within 30 bytes of the system's limit (12), -f replaces an
// output: its own path fits, a temporary name beside it would not, and every step goes
// relative to the folder.
TEST(ExportTool, ReplacesAnOutputInAFolderNearThePathLimit) {
    const TempDir dir;
    const std::string deep = testsupport::MakeDeepFolder(dir.Path(), PATH_MAX - 12);
    ASSERT_FALSE(deep.empty());
    WriteBytes(deep + "/m.twl", MapBytes({31}));
    WriteText(deep + "/m.xml", "earlier");
    const ChildProcess run = Export({"-f", "m.twl"}, deep);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    const TempDir scratch;
    EXPECT_EQ(ReadBytes(deep + "/m.xml"), EditorExport(MapBytes({31}), scratch));
    EXPECT_EQ(std::distance(fs::directory_iterator(deep), {}), 2) << "no temporary name";
}

}  // namespace
