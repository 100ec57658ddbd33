/*
 * Describes the command line of the export tool as data: the usage text, a table of options and a
 * final check, gathered in kExportProgram, which RunExportCommand gives to RunToolProgram. Each
 * table row names the setter that stores its option in an ExportOptions. Finish then judges the
 * options in combination, which no single setter can do as the options may come in any order.
 * Setters and Finish return a message, empty when there is nothing to report.
 */
#include "ExportOptions.h"

#include <array>
#include <string_view>

#include "ExportText.h"

namespace {

// Adjacent literals are joined, so a line of the output ends only at "\n", not where the source
// breaks.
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

constexpr std::string_view kMissingValue = "オプション %1 にはフォルダーを指定してください。";
// Given in the --files-from row because kMissingValue speaks of a folder; the --output row names
// no text of its own.
constexpr std::string_view kMissingList =
    "オプション %1 には入力ファイルの一覧を指定してください (標準入力は -)。";

// A repeated option overwrites the earlier value: with "-o a -o b" the outputs go to b.
std::string SetOutputFolder(ExportOptions& options, std::string_view value) {
    options.outputFolder = std::string(value);
    return {};
}

// Repeats add up, and their order here is the order in which ExportInputs reads the lists.
std::string AddList(ExportOptions& options, std::string_view value) {
    options.lists.emplace_back(value);
    return {};
}

using Row = ToolOption<ExportOptions>;

// An empty folder names no folder at all: as good as none.
constexpr std::array kOptions{
    Row{'o', "output", ToolValue::nonEmpty, SetOutputFolder},
    Row{'f', "force", ToolValue::none, SetToolFlag<ExportOptions, &ExportOptions::force>},
    Row{'t', "text", ToolValue::none, SetToolFlag<ExportOptions, &ExportOptions::text>},
    Row{'\0', "textconv", ToolValue::none, SetToolFlag<ExportOptions, &ExportOptions::textconv>},
    Row{'\0', "files-from", ToolValue::nonEmpty, AddList, kMissingList},
    Row{'0', "null", ToolValue::none, SetToolFlag<ExportOptions, &ExportOptions::null>},
};

std::string Finish(ExportOptions& options) {
    // Comes before the checks so that they cover --textconv too, and because RunExportCommand
    // looks at text alone to choose between printing and exporting.
    options.text = options.text || options.textconv;
    if (options.inputs.empty() && options.lists.empty()) {
        return LoadExportText(ExportText::noInputs);
    }
    if (options.text && (options.outputFolder || options.force)) {
        return LoadExportText(ExportText::textWithOutputOptions);
    }
    // PrintText takes inputs.front() and nothing else, so exactly one argument must be there:
    // "--text a.twl b.twl" is refused for its two inputs, and "--text --files-from list" for
    // having none.
    if (options.text && (options.inputs.size() != 1 || !options.lists.empty())) {
        return LoadExportText(ExportText::textInputCount);
    }
    return {};
}

}  // namespace

// The pointer to inputs tells the shared parser which member receives the file names.
constexpr ToolProgram<ExportOptions> kExportProgram{
    "tarnwell-export", kUsage, kMissingValue, kOptions, &ExportOptions::inputs, Finish};
