#include "ExportProgram.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <iostream>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "BatchExport.h"
#include "ExportInputs.h"
#include "ExportProgress.h"
#include "MapText.h"
#include "TerminationDeferral.h"
#include "tools/MapLoading.h"
#include "tools/ToolConsole.h"
#include "tools/ToolProgram.h"

namespace {

constexpr std::string_view kUsage =
    "使い方: tarnwell-export [-o フォルダー] [-f] ファイル.twl...\n"
    "        tarnwell-export [-o フォルダー] [-f] [-0] --files-from 一覧\n"
    "        tarnwell-export --text ファイル.twl\n"
    "        tarnwell-export --textconv ファイル.twl\n"
    "\n"
    "マップ ファイルをそれぞれ、エディターの「xmlに書き出し」と同じ XML ファイルに書き出し"
    "ます。\n"
    "出力ファイルの名前は入力ファイルの拡張子を \".xml\" に替えたもので、入力ファイルと"
    "同じフォルダーか、\n"
    "-o で指定したフォルダーに置かれます。既にある出力ファイルは -f を付けたときだけ"
    "置き換えます。\n"
    "\n"
    "--files-from を付けると、書き出すファイルの名前を一覧のファイル (- は標準入力) から、"
    "1 行に 1 つずつ\n"
    "読み込みます。-0 を付けると、一覧の名前は find -print0 が書くように NUL 文字で区切られて"
    "いるものとします\n"
    "(改行を含む名前もそのまま読めます)。引数に書いたファイルを先に、一覧のファイルをその順に"
    "書き出します。\n"
    "一覧は必要な分ずつ読み込むので、何百万のファイルでも一度に書き出せます。空の名前は"
    "飛ばします。\n"
    "\n"
    "  find -print0 | tarnwell-export --null --files-from - -o out\n"
    "\n"
    "--text を付けると、ファイルは書き出さず、マップを文字で標準出力に表示します。\n"
    "1 行がマップの 1 行で、行番号 (上端が 00) と空白に続いて、30 のセルが並びます。\n"
    "セットされたセルは \"#\"、それ以外は \".\" です。"
    "git の差分にマップの変わった行とセルを表示するときに使います。\n"
    "ファイルに 900 バイトより後のバイトがあれば、その数を最後の 1 行に表示します。\n"
    "\n"
    "--textconv は git の textconv のための --text です (tarnwell-merge --install が設定します)。\n"
    "エディターで開けないマップでは、行の代わりにその理由とバイト数を 1 行に表示して、"
    "終了ステータス 0 で終わります。\n"
    "そのため、開けないマップが履歴にあっても git の log -p、show、blame などは止まりません。\n"
    "\n"
    "  -o, --output フォルダー  出力先のフォルダー (既にあるフォルダー)\n"
    "  -f, --force              既にある出力ファイルを置き換える\n"
    "  -t, --text               マップを文字で標準出力に表示する\n"
    "      --textconv           --text と同じ。ただし開けないマップも 1 行で表示し、0 で終わる\n"
    "      --files-from 一覧    書き出すファイルの名前を一覧のファイルから読み込む (- は標準入力)\n"
    "  -0, --null               一覧の名前は改行ではなく NUL 文字で区切られている\n"
    "  -h, --help               この説明を表示して終了する\n"
    "      --version            バージョンを表示して終了する\n"
    "  --                       これ以降の引数をすべてファイル名として扱う\n"
    "\n"
    "終了ステータス: 0 すべて書き出した (表示した)、1 書き出せなかったファイルがある "
    "(表示できなかった)、2 使い方の誤り\n"
    "(一覧を読み込めなかったときを含む)\n";

// The program's own messages, in the editor's language; those of its domain stand with it
// (BatchExport, InputList, MapText, ExportProgress), and the usage errors that every tool
// shares are the console core's.
constexpr std::string_view kNoInputs = "書き出すファイルが指定されていません。";
constexpr std::string_view kTextWithOutputOptions =
    "--text はファイルを書き出さないので、-o と -f は指定できません。";
constexpr std::string_view kTextInputCount =
    "--text には表示するファイルを 1 つだけ指定してください。";
// Standard output took not all of the text.
constexpr std::string_view kTextNotWritten = "標準出力に書き出せませんでした。";
constexpr std::string_view kMissingValue = "オプション %1 にはフォルダーを指定してください。";
constexpr std::string_view kMissingList =
    "オプション %1 には入力ファイルの一覧を指定してください (標準入力は -)。";

std::string SetOutputFolder(ExportOptions& options, std::string_view value) {
    options.outputFolder = std::string(value);
    return {};
}

std::string AddList(ExportOptions& options, std::string_view value) {
    options.lists.emplace_back(value);
    return {};
}

using Option = ToolOption<ExportOptions>;

// An empty folder names no folder at all: as good as none.
constexpr std::array kOptions{
    Option{'o', "output", ToolValue::nonEmpty, SetOutputFolder},
    Option{'f', "force", ToolValue::none, SetToolFlag<ExportOptions, &ExportOptions::force>},
    Option{'t', "text", ToolValue::none, SetToolFlag<ExportOptions, &ExportOptions::text>},
    Option{'\0', "textconv", ToolValue::none, SetToolFlag<ExportOptions, &ExportOptions::textconv>},
    Option{'\0', "files-from", ToolValue::nonEmpty, AddList, kMissingList},
    Option{'0', "null", ToolValue::none, SetToolFlag<ExportOptions, &ExportOptions::null>},
};

std::string Finish(ExportOptions& options) {
    options.text = options.text || options.textconv;
    if (options.inputs.empty() && options.lists.empty()) {
        return std::string(kNoInputs);
    }
    if (options.text && (options.outputFolder || options.force)) {
        return std::string(kTextWithOutputOptions);
    }
    if (options.text && (options.inputs.size() != 1 || !options.lists.empty())) {
        return std::string(kTextInputCount);
    }
    return {};
}

constexpr ToolProgram<ExportOptions> kExportProgram{
    "tarnwell-export", kUsage, kMissingValue, kOptions, &ExportOptions::inputs, Finish};

// Exports every input, a chunk at a time, and reports each failure in the order of the inputs;
// returns the status of the exports.
int ExportAll(ExportInputs& inputs, BatchExport& batch, std::optional<ExportProgress>& progress,
              const ToolConsole& console, std::size_t chunkSize) {
    int status = ToolConsole::kSucceeded;
    std::size_t done = 0;
    // Only one chunk of names is held at a time, however many the lists give.
    std::vector<std::string> chunk;
    for (inputs.Take(chunk, chunkSize); !chunk.empty(); inputs.Take(chunk, chunkSize)) {
        // Stopping the program while a chunk waits for its renames would leave up to a
        // chunk of temporary files behind: a request to stop takes effect between chunks.
        const TerminationDeferral deferral;
        const auto results = batch.ExportChunk(chunk);
        // Counted as done only now, once the chunk's files are durable.
        for (std::size_t n = 0; n < results.size(); ++n) {
            if (progress) {
                progress->Update(++done);
            }
            if (results[n]) {
                if (progress) {
                    progress->Clear();
                }
                console.Failure(*results[n]);
                status = ToolConsole::kFailed;
            }
        }
        if (progress && deferral.IsPending()) {
            progress->Clear();  // the program ends as the deferral does
        }
    }
    return status;
}

int RunInputs(const ExportOptions& options, const ToolConsole& console, std::ostream& err,
              bool errIsTerminal, std::size_t chunkSize) {
    ExportInputs inputs(options.inputs, options.lists, options.null ? '\0' : '\n');
    if (!inputs.Failure().empty()) {
        return console.UsageError(inputs.Failure());
    }
    if (options.outputFolder) {
        if (const auto failure = OutputFolderFailure(*options.outputFolder)) {
            console.Failure(*failure);
            return ToolConsole::kFailed;
        }
    }
    std::optional<ExportProgress> progress;
    if (errIsTerminal && inputs.Total().value_or(2) > 1) {
        progress.emplace(
            inputs.Total(), [] { return std::chrono::steady_clock::now(); },
            [&err](std::string_view text) { err << text << std::flush; });
    }
    BatchExport batch(options.outputFolder, options.force);
    const int status = ExportAll(inputs, batch, progress, console, chunkSize);
    if (progress) {
        progress->Clear();
    }
    // The inputs that were read have run; those the list held beyond its failure have not.
    if (!inputs.Failure().empty()) {
        console.Failure(inputs.Failure());
        return ToolConsole::kUsageError;
    }
    return status;
}

// The one input, loaded as the editor opens it, as text on `out`. For git's textconv a map
// that does not load is a text too: a failure would stop every git command that shows it.
int PrintText(const ExportOptions& options, const ToolConsole& console, std::ostream& out) {
    const MapLoad load = LoadMapFile(options.inputs.front());
    if (!load.cells && !options.textconv) {
        console.Failure(load.failure);
        return ToolConsole::kFailed;
    }
    // A reader that stopped early (a closed pipe) must not take a cut map for a whole one.
    if (!(out << FormatLoadedMapText(load) << std::flush)) {
        console.Failure(std::string(kTextNotWritten));
        return ToolConsole::kFailed;
    }
    return ToolConsole::kSucceeded;
}

}  // namespace

ParsedOptions ParseExportOptions(std::span<const std::string> args) {
    return ParseToolOptions(kExportProgram, args);
}

int RunExportCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal, std::size_t chunkSize) {
    return RunToolProgram(kExportProgram, args, out, err,
                          [&](const ExportOptions& options, const ToolConsole& console) {
                              if (options.text) {
                                  return PrintText(options, console, out);
                              }
                              return RunInputs(options, console, err, errIsTerminal, chunkSize);
                          });
}

int ExportMain(int argc, char** argv) {
    const std::vector<std::string> args = StartToolProgram(argc, argv);
    return RunExportCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1,
                            BatchExport::AllowLargestChunk());
}
