#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/CTarnwellDoc.h"
#include "support/ChildProcess.h"
#include "support/MapBytes.h"
#include "support/TempDir.h"

// The two tools as git runs them, in a throwaway repository set up by tarnwell-merge
// --install, with a private home and no system configuration.

namespace {

namespace fs = std::filesystem;
using testsupport::MapBytes;
using testsupport::ReadBytes;
using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteBytes;
using testsupport::WriteText;

// Cells of the test maps: row 3, columns 4 and 5, and row 17, column 20.
constexpr std::size_t kRow3A = CellIndex(4, 3);
constexpr std::size_t kRow3B = CellIndex(5, 3);
constexpr std::size_t kRow17 = CellIndex(20, 17);
constexpr std::size_t kRow9 = CellIndex(9, 9);

class GitRepository {
  public:
    // A repository at "repo" in a fresh folder, set up by the merge tool at `mergeProgram`.
    explicit GitRepository(const std::string& mergeProgram = TARNWELL_MERGE_PROGRAM)
        : GitRepository({mergeProgram, "--install"}, "/usr/bin:/bin") {}

    // The same, set up by the command `install`, with `pathVariable` as PATH for it and git.
    GitRepository(const std::vector<std::string>& install, std::string pathVariable)
        : m_pathVariable(std::move(pathVariable)), m_path(m_home.Path() / "repo") {
        fs::create_directory(m_path);
        Git({"init", "-q", "-b", "main"});
        m_install = Run(install);
        WriteText(File(".gitattributes"), "*.twl diff=tarnwell merge=tarnwell\n");
        Git({"add", ".gitattributes"});
        Git({"commit", "-q", "-m", "attributes"});
    }

    std::string File(const std::string& name) const { return (m_path / name).string(); }
    const fs::path& Path() const { return m_path; }
    const fs::path& Home() const { return m_home.Path(); }
    const ChildProcess& Install() const { return m_install; }

    ChildProcess Run(const std::vector<std::string>& argv) const {
        const std::string home = m_home.Path().string();
        return ChildProcess::Run(
            argv,
            {"PATH=" + m_pathVariable, "LC_ALL=C", "HOME=" + home,
             "XDG_CONFIG_HOME=" + home + "/.config", "GIT_CONFIG_NOSYSTEM=1",
             "GIT_AUTHOR_NAME=Designer", "GIT_AUTHOR_EMAIL=designer@example.org",
             "GIT_COMMITTER_NAME=Designer", "GIT_COMMITTER_EMAIL=designer@example.org"},
            m_path.string());
    }

    // A git command that must succeed; its output.
    std::string Git(std::vector<std::string> args) const {
        args.insert(args.begin(), "git");
        const ChildProcess run = Run(args);
        EXPECT_EQ(run.status, 0) << args[1] << ": " << run.output;
        return run.output;
    }

    void CommitMap(const std::vector<unsigned char>& bytes, const std::string& message,
                   const std::string& name = "level.twl") const {
        fs::create_directories(fs::path(File(name)).parent_path());
        WriteBytes(File(name), bytes);
        Git({"add", name});
        Git({"commit", "-q", "-m", message});
    }

    // Branch "side" from the current commit with `theirs`, then `ours` on main.
    void Diverge(const std::vector<unsigned char>& ours, const std::vector<unsigned char>& theirs,
                 const std::string& name = "level.twl") const {
        Git({"checkout", "-q", "-b", "side"});
        CommitMap(theirs, "theirs", name);
        Git({"checkout", "-q", "main"});
        CommitMap(ours, "ours", name);
    }

    ChildProcess MergeSide() const { return Run({"git", "merge", "--no-edit", "side"}); }

  private:
    TempDir m_home;
    std::string m_pathVariable;
    fs::path m_path;
    ChildProcess m_install;
};

// A row of the text form: its number, then '#' at the given columns and '.' elsewhere.
std::string Row(int row, const std::vector<int>& setColumns) {
    std::string text(MAP_SIZE, '.');
    for (const int col : setColumns) {
        text[static_cast<std::size_t>(col)] = '#';
    }
    // Appended step by step: GCC 12 warns falsely of overlapping copies in a chain of "+".
    std::string line = row < 10 ? "0" : "";
    line.append(std::to_string(row)).append(" ").append(text);
    return line;
}

// The lines of a diff that hold content, without the headers.
std::vector<std::string> ContentLines(const std::string& diff) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    bool inHunk = false;
    while (start < diff.size()) {
        const std::size_t end = diff.find('\n', start);
        const std::string line = diff.substr(start, end - start);
        start = end == std::string::npos ? diff.size() : end + 1;
        if (line.rfind("@@", 0) == 0) {
            inHunk = true;
        } else if (line.rfind("diff --git", 0) == 0) {
            inHunk = false;
        } else if (inHunk) {
            lines.push_back(line);
        }
    }
    return lines;
}

CellMap OpenedInEditor(const std::string& path) {
    CTarnwellDoc doc;
    EXPECT_TRUE(doc.OnOpenDocument(path)) << path;
    return doc.m_map;
}

TEST(Git, TheInstallWritesTheSettingsThatNameBothTools) {
    const GitRepository repo;
    EXPECT_EQ(repo.Install().status, 0) << repo.Install().output;
    const std::string folder = fs::path(TARNWELL_MERGE_PROGRAM).parent_path().string();
    // What it wrote, then the attributes line for the user to commit.
    EXPECT_EQ(
        repo.Install().output,
        "このリポジトリの設定 (git config --local) に書き込みました:\n"
        "    diff.tarnwell.textconv = '" +
            folder +
            "/tarnwell-export' --textconv --\n"
            "    diff.tarnwell.cachetextconv = true\n"
            "    merge.tarnwell.driver = '" +
            folder +
            "/tarnwell-merge' --name=%P -- %O %A %B\n"
            "    merge.tarnwell.name = Tarnwell のマップをセルごとにマージする\n"
            "\n"
            "取り消すには、このリポジトリで次の 2 行を実行してください:\n"
            "\n"
            "    git config --local --remove-section diff.tarnwell\n"
            "    git config --local --remove-section merge.tarnwell\n"
            "\n"
            ".twl ファイルに使うには、リポジトリの .gitattributes に次の行を加えてコミットして"
            "ください:\n"
            "\n"
            "    *.twl diff=tarnwell merge=tarnwell\n");
    // In git's own file, in that order: the driver's line before its name.
    const std::string tarnwell = "^(diff|merge)\\.tarnwell\\.";
    const std::string written = "diff.tarnwell.textconv '" + folder +
                                "/tarnwell-export' --textconv --\n" +
                                "diff.tarnwell.cachetextconv true\n" + "merge.tarnwell.driver '" +
                                folder + "/tarnwell-merge' --name=%P -- %O %A %B\n" +
                                "merge.tarnwell.name Tarnwell のマップをセルごとにマージする\n";
    EXPECT_EQ(repo.Git({"config", "--local", "--get-regexp", tarnwell}), written);
    // Run again, it replaces its settings rather than adding to them.
    EXPECT_EQ(repo.Run({TARNWELL_MERGE_PROGRAM, "--install"}).status, 0);
    EXPECT_EQ(repo.Git({"config", "--local", "--get-regexp", tarnwell}), written);
    // What it says takes them back.
    repo.Git({"config", "--local", "--remove-section", "diff.tarnwell"});
    repo.Git({"config", "--local", "--remove-section", "merge.tarnwell"});
    EXPECT_EQ(repo.Run({"git", "config", "--local", "--get-regexp", tarnwell}).output, "");
}

TEST(Git, TheInstallOutsideARepositoryFails) {
    const TempDir dir;
    const ChildProcess run = ChildProcess::Run(
        {TARNWELL_MERGE_PROGRAM, "--install"},
        {"PATH=/usr/bin:/bin", "LC_ALL=C", "HOME=" + dir.Path().string(), "GIT_CONFIG_NOSYSTEM=1",
         "GIT_CEILING_DIRECTORIES=" + dir.Path().parent_path().string()},
        dir.Path().string());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(
                  "tarnwell-merge: git が設定 diff.tarnwell.textconv を書き込めませんでした。\n"),
              std::string::npos)
        << run.output;
}

TEST(Git, ADiffShowsExactlyTheRowsAndCellsThatChanged) {
    const GitRepository repo;
    repo.CommitMap(MapBytes({kRow3A, kRow9}), "base");
    // Row 3 gains a cell and row 9 loses its only one, so that it reads like every other
    // clear row: a diff of bare rows could pair it with any of them.
    repo.CommitMap(MapBytes({kRow3A, kRow3B, kRow17}), "edit");
    const std::vector<std::string> expected{
        "-" + Row(3, {4}), "+" + Row(3, {4, 5}), "-" + Row(9, {9}),
        "+" + Row(9, {}),  "-" + Row(17, {}),    "+" + Row(17, {20}),
    };
    EXPECT_EQ(ContentLines(repo.Git({"diff", "-U0", "HEAD~", "HEAD"})), expected);
    EXPECT_EQ(ContentLines(repo.Git({"log", "-p", "-1", "-U0", "--format="})), expected);
    const std::vector<std::string> cells{
        "03 ....#[-.-]{+#+}........................",
        "09 .........[-#-]{+.+}....................",
        "17 ....................[-.-]{+#+}.........",
    };
    EXPECT_EQ(ContentLines(repo.Git(
                  {"diff", "-U0", "--word-diff=plain", "--word-diff-regex=.", "HEAD~", "HEAD"})),
              cells);
}

TEST(Git, BranchesThatFlipDifferentCellsMergeIntoBothEdits) {
    const GitRepository repo;
    repo.CommitMap(MapBytes({kRow3A, kRow9}), "base");
    repo.Diverge(MapBytes({kRow3A, kRow3B, kRow9}), MapBytes({kRow3A, kRow17}));
    const ChildProcess merge = repo.MergeSide();
    EXPECT_EQ(merge.status, 0) << merge.output;
    EXPECT_EQ(ReadBytes(repo.File("level.twl")), MapBytes({kRow3A, kRow3B, kRow17}));
    EXPECT_EQ(repo.Git({"status", "--porcelain"}), "");
    EXPECT_EQ(repo.Git({"show", "HEAD:level.twl"}), ReadText(repo.File("level.twl")));
    CellMap expected{};
    for (const std::size_t n : {kRow3A, kRow3B, kRow17}) {
        expected[n] = true;
    }
    EXPECT_EQ(OpenedInEditor(repo.File("level.twl")), expected);
}

TEST(Git, BranchesThatFlipTheSameCellMergeIntoThatValue) {
    const GitRepository repo;
    repo.CommitMap(MapBytes({kRow9}), "base");
    // Both clear row 9's cell and set row 3's; each adds one cell of its own.
    repo.Diverge(MapBytes({kRow3A, kRow17}), MapBytes({kRow3A, kRow3B}));
    const ChildProcess merge = repo.MergeSide();
    EXPECT_EQ(merge.status, 0) << merge.output;
    EXPECT_EQ(ReadBytes(repo.File("level.twl")), MapBytes({kRow3A, kRow3B, kRow17}));
}

TEST(Git, AMapThatNoLongerLoadsLeavesAConflictThatNamesTheMapAndTheSide) {
    const GitRepository repo;
    const std::string name = "sub dir/地図.twl";
    repo.CommitMap(MapBytes({kRow9}), "base", name);
    const std::vector<unsigned char> ours = MapBytes({kRow9, kRow3A});
    const std::vector<unsigned char> theirs = MapBytes({kRow9}, 899);
    repo.Diverge(ours, theirs, name);
    const ChildProcess merge = repo.MergeSide();
    EXPECT_NE(merge.status, 0);
    // The driver's line names the map in the repository and the side, in the editor's words;
    // git's temporary copies mean nothing to the user.
    EXPECT_NE(
        merge.output.find("tarnwell-merge: " + name + " (theirs): 予期しないファイル形式です。\n"),
        std::string::npos)
        << merge.output;
    EXPECT_EQ(merge.output.find(".merge_file_"), std::string::npos) << merge.output;
    EXPECT_NE(merge.output.find("CONFLICT"), std::string::npos) << merge.output;
    EXPECT_EQ(repo.Git({"-c", "core.quotePath=false", "diff", "--name-only", "--diff-filter=U"}),
              name + "\n");
    EXPECT_EQ(repo.Git({"show", ":2:" + name}), std::string(ours.begin(), ours.end()));
    EXPECT_EQ(repo.Git({"show", ":3:" + name}), std::string(theirs.begin(), theirs.end()));
    EXPECT_EQ(ReadBytes(repo.File(name)), ours);
    for (const auto& entry : fs::directory_iterator(repo.Path() / "sub dir")) {
        EXPECT_EQ(entry.path().filename().string().rfind(".tarnwell-", 0), std::string::npos)
            << entry.path();
    }
}

TEST(Git, AMapAddedOnBothSidesIsAConflict) {
    const GitRepository repo;
    repo.Diverge(MapBytes({kRow3A}), MapBytes({kRow17}));
    const ChildProcess merge = repo.MergeSide();
    EXPECT_NE(merge.status, 0);
    EXPECT_NE(merge.output.find("tarnwell-merge: level.twl (base): 元ファイルが空です。"),
              std::string::npos)
        << merge.output;
    EXPECT_EQ(repo.Git({"show", ":2:level.twl"}), ReadText(repo.File("level.twl")));
    const std::vector<unsigned char> theirs = MapBytes({kRow17});
    EXPECT_EQ(repo.Git({"show", ":3:level.twl"}), std::string(theirs.begin(), theirs.end()));
}

// Git runs both tools through the shell: a folder whose name holds quotes, a command
// substitution, git's own placeholders and bytes that are not UTF-8 is still one path.
TEST(Git, ToolsInAFolderWithAnOddNameRunAsThemselves) {
    const TempDir tools;
    const fs::path folder = tools.Path() / "it's $(touch pwned) `touch pwned` %A %% \xff;x";
    fs::create_directory(folder);
    for (const char* program : {TARNWELL_MERGE_PROGRAM, TARNWELL_EXPORT_PROGRAM}) {
        fs::copy_file(program, folder / fs::path(program).filename());
    }
    const GitRepository repo((folder / "tarnwell-merge").string());
    ASSERT_EQ(repo.Install().status, 0) << repo.Install().output;
    repo.CommitMap(MapBytes({kRow9}), "base");
    repo.Diverge(MapBytes({kRow9, kRow3A}), MapBytes({kRow17}));
    EXPECT_EQ(repo.MergeSide().status, 0);
    EXPECT_EQ(ReadBytes(repo.File("level.twl")), MapBytes({kRow3A, kRow17}));
    EXPECT_EQ(ContentLines(repo.Git({"diff", "-U0", "HEAD~", "HEAD"})),
              (std::vector<std::string>{"-" + Row(9, {9}), "+" + Row(9, {}), "-" + Row(17, {}),
                                        "+" + Row(17, {20})}));
    for (const fs::path& where : {repo.Path(), repo.Home(), tools.Path(), folder}) {
        EXPECT_FALSE(fs::exists(where / "pwned")) << where;
    }
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A map that does not load, in the middle of the history, is one line in every view of it:
// git goes on and shows the text file beside it and the maps before and after.
TEST(Git, AMapThatDoesNotLoadStopsNoGitCommand) {
    const GitRepository repo;
    WriteText(repo.File("notes.txt"), "first\n");
    repo.Git({"add", "notes.txt"});
    repo.CommitMap(MapBytes({kRow9}), "base");
    WriteText(repo.File("notes.txt"), "second\n");
    repo.Git({"add", "notes.txt"});
    repo.CommitMap(MapBytes({kRow9}, 899), "cut short");
    repo.CommitMap(MapBytes({kRow9, kRow17}), "mended");
    const std::string broken =
        "エディターで開けないマップです: 予期しないファイル形式です。 (899 バイト)";

    const std::string log = repo.Git({"log", "-p"});
    EXPECT_TRUE(Holds(log, "+second\n")) << log;
    EXPECT_TRUE(Holds(log, "+" + broken + "\n")) << log;
    EXPECT_TRUE(Holds(log, "-" + broken + "\n")) << log;
    EXPECT_TRUE(Holds(log, "+" + Row(17, {20}) + "\n")) << log;
    const std::string show = repo.Git({"show", "HEAD~"});
    EXPECT_TRUE(Holds(show, "-first\n+second\n")) << show;
    EXPECT_TRUE(Holds(show, "-" + Row(0, {}) + "\n")) << show;
    const std::string blame = repo.Git({"blame", "level.twl"});
    EXPECT_TRUE(Holds(blame, Row(17, {20}))) << blame;
    EXPECT_TRUE(Holds(blame, Row(9, {9}))) << blame;
    const std::string grep = repo.Git({"grep", "--textconv", "-e", "予期しない", "HEAD~"});
    EXPECT_TRUE(Holds(grep, broken)) << grep;
    // The text forms are kept, so that the next log need not make them again.
    EXPECT_NE(repo.Git({"for-each-ref", "refs/notes/textconv/tarnwell"}), "");
}

TEST(Git, BytesAppendedToAMapShowInTheDiff) {
    const GitRepository repo;
    std::vector<unsigned char> bytes = MapBytes({kRow9});
    repo.CommitMap(bytes, "base");
    bytes.push_back(0);
    WriteBytes(repo.File("level.twl"), bytes);
    EXPECT_EQ(ContentLines(repo.Git({"diff", "-U0"})),
              std::vector<std::string>{"+900 バイトの後に 1 バイト (エディターは読みません)"});
}

// Installed through links on PATH (a ~/bin link to the current build), the settings name the
// programs as they were called, never the build's folder: after the build moves and the
// links follow it, diff and merge still work.
TEST(Git, AnInstallThroughALinkSurvivesAMovedBuild) {
    const TempDir tools;
    const fs::path bin = tools.Path() / "bin";
    fs::create_directory(bin);
    const std::vector<fs::path> programs{TARNWELL_MERGE_PROGRAM, TARNWELL_EXPORT_PROGRAM};
    // The links in "bin" lead into `folder`.
    const auto point = [&](const std::string& folder) {
        for (const fs::path& program : programs) {
            fs::remove(bin / program.filename());
            fs::create_symlink(tools.Path() / folder / program.filename(),
                               bin / program.filename());
        }
    };
    const std::string linked = (bin / "tarnwell-merge").string();
    struct Case {
        std::vector<std::string> install;
        std::string exportProgram;
        std::string mergeProgram;
    };
    const Case cases[] = {
        // Found on PATH by its bare name, it is recorded by that name.
        {{"/bin/sh", "-c", "tarnwell-merge --install"}, "'tarnwell-export'", "'tarnwell-merge'"},
        {{linked, "--install"}, "'" + (bin / "tarnwell-export").string() + "'", "'" + linked + "'"},
    };
    for (const Case& c : cases) {
        fs::remove_all(tools.Path() / "build-2");
        fs::create_directory(tools.Path() / "build-1");
        for (const fs::path& program : programs) {
            fs::copy_file(program, tools.Path() / "build-1" / program.filename());
        }
        point("build-1");
        const GitRepository repo(c.install, bin.string() + ":/usr/bin:/bin");
        ASSERT_EQ(repo.Install().status, 0) << repo.Install().output;
        EXPECT_EQ(repo.Git({"config", "--local", "diff.tarnwell.textconv"}),
                  c.exportProgram + " --textconv --\n");
        EXPECT_EQ(repo.Git({"config", "--local", "merge.tarnwell.driver"}),
                  c.mergeProgram + " --name=%P -- %O %A %B\n");
        repo.CommitMap(MapBytes({kRow9}), "base");
        repo.Diverge(MapBytes({kRow9, kRow3A}), MapBytes({kRow17}));

        fs::rename(tools.Path() / "build-1", tools.Path() / "build-2");
        point("build-2");
        EXPECT_EQ(ContentLines(repo.Git({"diff", "-U0", "HEAD~", "HEAD"})),
                  (std::vector<std::string>{"-" + Row(3, {}), "+" + Row(3, {4})}));
        const ChildProcess merge = repo.MergeSide();
        EXPECT_EQ(merge.status, 0) << merge.output;
        EXPECT_EQ(ReadBytes(repo.File("level.twl")), MapBytes({kRow3A, kRow17}));
    }
}

}  // namespace
