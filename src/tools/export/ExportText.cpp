/*
 * Keeps the export tool's Japanese messages in one constant table and builds the progress line
 * from its entry there.
 */
#include "ExportText.h"

// The names beside the strings are only comments: position ties a text to its id, so the order
// must follow the enumerators.
constexpr ToolTexts<ExportText> kExportTexts{
    // noInputs
    "書き出すファイルが指定されていません。",
    // alreadyExists
    "%1 は既にあります。置き換えるには -f を付けてください。",
    // sameAsInput
    "%1 は入力ファイルそのものです。-f を付けても置き換えません。",
    // writtenTwice
    "%1 にはこの実行で既に書き出しました。-f を付けても置き換えません。",
    // progress
    "書き出し中 %1",
    // textWithOutputOptions
    "--text はファイルを書き出さないので、-o と -f は指定できません。",
    // textInputCount
    "--text には表示するファイルを 1 つだけ指定してください。",
    // textNotWritten
    "標準出力に書き出せませんでした。",
    // listNotRead
    "入力ファイルの一覧を読み込めませんでした: %1",
    // listHoldsNul
    "%1 には NUL 文字があります。NUL で区切った一覧には --null を付けてください。",
    // extraBytes
    "900 バイトの後に %1 バイト (エディターは読みません)",
    // notLoadedLine
    "エディターで開けないマップです: %1",
    // byteCount
    " (%1 バイト)",
};
static_assert(IsComplete<ExportText>(kExportTexts));

// File 3 of 12 gives "3/12" in the line; without a total it gives "3".
std::string ProgressText(std::size_t current, std::optional<std::size_t> total) {
    return LoadExportText(
        ExportText::progress,
        total ? std::to_string(current) + "/" + std::to_string(*total) : std::to_string(current));
}
