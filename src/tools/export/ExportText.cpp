#include "ExportText.h"

#include <array>

#include "tools/ToolText.h"

namespace {

using TextEntry = ToolTextEntry<ExportText>;

constexpr std::array kTexts{
    TextEntry{
        ExportText::usage,
        "使い方: tarnwell-export [-o フォルダー] [-f] ファイル.twl...\n"
        "        tarnwell-export --text ファイル.twl\n"
        "\n"
        "マップ ファイルをそれぞれ、エディターの「xmlに書き出し」と同じ XML ファイルに書き出し"
        "ます。\n"
        "出力ファイルの名前は入力ファイルの拡張子を \".xml\" に替えたもので、入力ファイルと"
        "同じフォルダーか、\n"
        "-o で指定したフォルダーに置かれます。既にある出力ファイルは -f を付けたときだけ"
        "置き換えます。\n"
        "\n"
        "--text を付けると、ファイルは書き出さず、マップを文字で標準出力に表示します。\n"
        "1 行がマップの 1 行で、行番号 (上端が 00) と空白に続いて、30 のセルが並びます。\n"
        "セットされたセルは \"#\"、それ以外は \".\" です。"
        "git の差分にマップの変わった行とセルを表示するときに使います。\n"
        "\n"
        "  -o, --output フォルダー  出力先のフォルダー (既にあるフォルダー)\n"
        "  -f, --force              既にある出力ファイルを置き換える\n"
        "  -t, --text               マップを文字で標準出力に表示する\n"
        "  -h, --help               この説明を表示して終了する\n"
        "      --version            バージョンを表示して終了する\n"
        "  --                       これ以降の引数をすべてファイル名として扱う\n"
        "\n"
        "終了ステータス: 0 すべて書き出した (表示した)、1 書き出せなかったファイルがある "
        "(表示できなかった)、2 使い方の誤り\n"},
    TextEntry{ExportText::helpHint, "使い方は tarnwell-export --help で表示されます。"},
    TextEntry{ExportText::unknownOption, "不明なオプションです: %1"},
    TextEntry{ExportText::missingValue, "オプション %1 にはフォルダーを指定してください。"},
    TextEntry{ExportText::unexpectedValue, "オプション %1 には値を指定できません。"},
    TextEntry{ExportText::noInputs, "書き出すファイルが指定されていません。"},
    TextEntry{ExportText::alreadyExists, "%1 は既にあります。置き換えるには -f を付けてください。"},
    TextEntry{ExportText::sameAsInput,
              "%1 は入力ファイルそのものです。-f を付けても置き換えません。"},
    TextEntry{ExportText::writtenTwice,
              "%1 にはこの実行で既に書き出しました。-f を付けても置き換えません。"},
    TextEntry{ExportText::progress, "書き出し中 %1"},
    TextEntry{ExportText::textWithOutputOptions,
              "--text はファイルを書き出さないので、-o と -f は指定できません。"},
    TextEntry{ExportText::textInputCount,
              "--text には表示するファイルを 1 つだけ指定してください。"},
    TextEntry{ExportText::textNotWritten, "標準出力に書き出せませんでした。"},
};

}  // namespace

std::string LoadExportText(ExportText id, std::string_view argument) {
    return LoadToolText<ExportText>(kTexts, id, argument);
}

std::string ProgressText(std::size_t current, std::size_t total) {
    return LoadExportText(ExportText::progress,
                          std::to_string(current) + "/" + std::to_string(total));
}
