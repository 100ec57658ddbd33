#include "MergeProgram.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <iostream>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "CellMerge.h"
#include "GitSetup.h"
#include "tools/DiagnosticName.h"
#include "tools/MapLoading.h"
#include "tools/ToolConsole.h"
#include "tools/ToolProgram.h"
#include "tools/ToolText.h"

namespace {

constexpr std::string_view kUsage =
    "使い方: tarnwell-merge [--name=名前] [--] 元ファイル.twl 自分側ファイル.twl "
    "相手側ファイル.twl\n"
    "        tarnwell-merge --install\n"
    "\n"
    "git のマージ ドライバーです (git の %O %A %B、--name には %P)。\n"
    "共通の元のマップから自分側と相手側がそれぞれ変えたセルを合わせて、自分側のファイルに"
    "書き込みます。\n"
    "どのセルも、元から変えた側の値を取ります (両方が変えたセルは両方で同じ値です)。\n"
    "読み込めないファイルがあるときや、元ファイルが空のとき (両方の側で加えられたマップ) は、\n"
    "何も書き込まず、git はそのファイルを衝突として残します。\n"
    "そのときのメッセージは、--name があればファイルをその名前と側 (base、ours、theirs) で"
    "示します。\n"
    "git が渡す一時ファイルの名前では、どのマップのどの側かわからないからです。\n"
    "\n"
    "--install は現在のリポジトリの設定に、このプログラムをマージ ドライバー \"tarnwell\" "
    "として、\n"
    "同じ場所の tarnwell-export --textconv を差分の textconv \"tarnwell\" として "
    "(キャッシュ付きで) "
    "書き込みます。\n"
    "プログラムは呼び出したとおりに記録します: PATH で見つかった名前ならその名前、パスなら"
    "そのパス (リンクはたどりません)。\n"
    "書き込んだ設定と、その取り消し方を表示します。\n"
    ".twl ファイルに使うには、リポジトリの .gitattributes に次の行を加えてください:\n"
    "\n"
    "    *.twl diff=tarnwell merge=tarnwell\n"
    "\n"
    "      --name=名前  メッセージでマップを示す名前 (リポジトリの中のパス)\n"
    "      --install    現在のリポジトリに git の設定を書き込む\n"
    "  -h, --help       この説明を表示して終了する\n"
    "      --version    バージョンを表示して終了する\n"
    "  --               これ以降の引数をすべてファイル名として扱う\n"
    "\n"
    "終了ステータス: 0 マージした (設定を書き込んだ)、1 マージできなかった (書き込めな"
    "かった)、2 使い方の誤り\n";

// The program's own messages, in the editor's language; the usage errors that every tool
// shares are the console core's.
constexpr std::string_view kWrongFileCount =
    "元ファイル、自分側ファイル、相手側ファイルを 1 つずつ指定してください。";
constexpr std::string_view kInstallTakesNoFile = "--install にはファイルを指定できません。";
// %1: the common ancestor, as a failure names a side.
constexpr std::string_view kEmptyBase =
    "%1: 元ファイルが空です。両方の側で加えられたマップはセルごとにマージできません。";
// %1: this side's file, as a failure names a side.
constexpr std::string_view kFolderNotWritable =
    "%1 のフォルダーには一時ファイルを作れないため、書き込みません。";
constexpr std::string_view kNoOwnPath = "このプログラム自身の場所がわかりません。";
// %1: where tarnwell-export was looked for (a bare name: on PATH).
constexpr std::string_view kExportMissing =
    "%1 がありません。tarnwell-export を tarnwell-merge と同じフォルダーに置いて"
    "ください。";
constexpr std::string_view kGitNotRun = "git を実行できませんでした。";
// %1: the setting git did not write.
constexpr std::string_view kGitFailed = "git が設定 %1 を書き込めませんでした。";
// The line before the settings written.
constexpr std::string_view kInstalled =
    "このリポジトリの設定 (git config --local) に書き込みました:\n";
// The lines after them: how to remove them again.
constexpr std::string_view kRemovalHint =
    "\n"
    "取り消すには、このリポジトリで次の 2 行を実行してください:\n"
    "\n"
    "    git config --local --remove-section diff.tarnwell\n"
    "    git config --local --remove-section merge.tarnwell\n";
// The lines after those: the attributes line to commit.
constexpr std::string_view kAttributesHint =
    "\n"
    ".twl ファイルに使うには、リポジトリの .gitattributes に次の行を加えて"
    "コミットしてください:\n"
    "\n"
    "    *.twl diff=tarnwell merge=tarnwell\n";

constexpr std::string_view kExportProgramName = "tarnwell-export";

// What one call asks for.
struct MergeOptions {
    ToolAction action = ToolAction::run;
    bool install = false;            // --install: git's settings instead of a merge
    std::string name;                // --name: the map's path in the repository (git's %P)
    std::string base;                // the common ancestor (git's %O)
    std::string ours;                // this side, which receives the result (%A)
    std::string theirs;              // the other side (%B)
    std::vector<std::string> files;  // the file names as given
};

std::string SetName(MergeOptions& options, std::string_view value) {
    options.name = std::string(value);
    return {};
}

// An empty name is as good as none, so the program has no text for a missing value.
constexpr std::array kOptions{
    ToolOption<MergeOptions>{'\0', "install", ToolValue::none,
                             SetToolFlag<MergeOptions, &MergeOptions::install>},
    ToolOption<MergeOptions>{'\0', "name", ToolValue::any, SetName},
};

std::string Finish(MergeOptions& options) {
    if (options.install) {
        return options.files.empty() ? std::string() : std::string(kInstallTakesNoFile);
    }
    if (options.files.size() != 3) {
        return std::string(kWrongFileCount);
    }
    options.base = options.files[0];
    options.ours = options.files[1];
    options.theirs = options.files[2];
    return {};
}

constexpr ToolProgram<MergeOptions> kMergeProgram{"tarnwell-merge",     kUsage, {}, kOptions,
                                                  &MergeOptions::files, Finish};

// How the failures name one side of the merge: by the map's name that git gave and the
// side, since git's temporary files tell neither; empty (the file's full path) without one.
std::string SideName(const MergeOptions& options, std::string_view side) {
    if (options.name.empty()) {
        return {};
    }
    return DiagnosticName(options.name) + " (" + std::string(side) + ")";
}

// `shown`, or the full path of `path` where that is empty.
std::string Named(const std::string& path, const std::string& shown) {
    return shown.empty() ? DiagnosticName(FullPath(path)) : shown;
}

// One side of the merge as the editor loads it; nothing, with the failure reported, when it
// does not load.
std::optional<CellMap> LoadSide(const std::string& path, const std::string& shown,
                                const ToolConsole& console) {
    MapLoad load = LoadMapFile(path, shown);
    if (!load.cells) {
        console.Failure(load.failure);
    }
    return load.cells;
}

// The common ancestor. The editor opens an empty file as a clear map, but an empty BASE is
// how git passes a file that has none (added on both sides): merging against a clear map
// would take every set cell of either side, which is no merge of the two.
std::optional<CellMap> LoadBase(const std::string& path, const std::string& shown,
                                const ToolConsole& console) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
        console.Failure(FormatToolText(kEmptyBase, Named(path, shown)));
        return std::nullopt;
    }
    return LoadSide(path, shown, console);
}

int RunMerge(const MergeOptions& options, const ToolConsole& console) {
    // Every side is loaded, so that each one that fails is named.
    const std::string oursName = SideName(options, "ours");
    const std::optional<CellMap> base = LoadBase(options.base, SideName(options, "base"), console);
    const std::optional<CellMap> ours = LoadSide(options.ours, oursName, console);
    const std::optional<CellMap> theirs =
        LoadSide(options.theirs, SideName(options, "theirs"), console);
    if (!base || !ours || !theirs) {
        return ToolConsole::kFailed;
    }
    // Saving writes the target itself only where no temporary file can take its place, and
    // a failure then leaves it cut short: OURS is only ever replaced whole.
    if (const auto failure =
            SaveMapFile(options.ours, MergeCells(*base, *ours, *theirs), oursName,
                        FormatToolText(kFolderNotWritable, Named(options.ours, oursName)))) {
        console.Failure(*failure);
        return ToolConsole::kFailed;
    }
    return ToolConsole::kSucceeded;
}

// Writes the settings in their order and says what it wrote (up to a failure, which it
// reports) and how to take it back.
int RunInstall(const std::string& program, const ToolConsole& console, std::ostream& out) {
    if (program.empty()) {
        console.Failure(std::string(kNoOwnPath));
        return ToolConsole::kFailed;
    }
    const std::string exportProgram = ProgramBeside(program, std::string(kExportProgramName));
    if (!CanRun(exportProgram)) {
        console.Failure(FormatToolText(kExportMissing, exportProgram));
        return ToolConsole::kFailed;
    }
    std::string written;
    for (const GitSetting& setting : GitSettings(program, exportProgram)) {
        const int status = WriteGitSetting(setting);
        if (status != 0) {
            if (!written.empty()) {
                out << kInstalled << written << kRemovalHint << std::flush;
            }
            console.Failure(status < 0 ? std::string(kGitNotRun)
                                       : FormatToolText(kGitFailed, setting.key));
            return ToolConsole::kFailed;
        }
        written += "    " + setting.key + " = " + setting.value + "\n";
    }
    out << kInstalled << written << kRemovalHint << kAttributesHint << std::flush;
    return ToolConsole::kSucceeded;
}

// The program's own file, for the settings that name it; empty when it cannot be read.
std::string OwnPath() {
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return {};
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

int RunMergeCommand(std::span<const std::string> args, const std::string& program,
                    std::ostream& out, std::ostream& err) {
    return RunToolProgram(kMergeProgram, args, out, err,
                          [&](const MergeOptions& options, const ToolConsole& console) {
                              return options.install ? RunInstall(program, console, out)
                                                     : RunMerge(options, console);
                          });
}

int MergeMain(int argc, char** argv) {
    const std::vector<std::string> args = StartToolProgram(argc, argv);
    const std::string called = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    return RunMergeCommand(args, CalledProgram(called, OwnPath()), std::cout, std::cerr);
}
