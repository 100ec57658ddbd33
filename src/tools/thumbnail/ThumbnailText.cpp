#include "ThumbnailText.h"

#include <array>

#include "tools/ToolText.h"

namespace {

using TextEntry = ToolTextEntry<ThumbnailText>;

constexpr std::array kTexts{
    TextEntry{ThumbnailText::usage,
              "使い方: tarnwell-thumbnail -s 大きさ 入力ファイル.twl 出力ファイル.png\n"
              "\n"
              "マップ ファイルをエディターと同じ絵 (セットされたセルは白、それ以外は黒) にして、\n"
              "縦横とも「大きさ」ピクセルの PNG 画像に書き出します。ファイル マネージャーの\n"
              "サムネイル表示に使われます。既にある出力ファイルは置き換えます。\n"
              "\n"
              "  -s, --size 大きさ  画像の一辺のピクセル数 (1 から 4096 まで)\n"
              "  -h, --help         この説明を表示して終了する\n"
              "      --version      バージョンを表示して終了する\n"
              "  --                 これ以降の引数をすべてファイル名として扱う\n"
              "\n"
              "終了ステータス: 0 書き出した、1 読み込めなかったか書き出せなかった、"
              "2 使い方の誤り\n"},
    TextEntry{ThumbnailText::helpHint, "使い方は tarnwell-thumbnail --help で表示されます。"},
    TextEntry{ThumbnailText::unknownOption, "不明なオプションです: %1"},
    TextEntry{ThumbnailText::missingValue, "オプション %1 には大きさを指定してください。"},
    TextEntry{ThumbnailText::unexpectedValue, "オプション %1 には値を指定できません。"},
    TextEntry{ThumbnailText::badSize, "大きさ %1 は 1 から 4096 までの整数で指定してください。"},
    TextEntry{ThumbnailText::noSize, "画像の大きさを -s で指定してください。"},
    TextEntry{ThumbnailText::wrongFileCount,
              "入力ファイルと出力ファイルを 1 つずつ指定してください。"},
    TextEntry{ThumbnailText::sameAsInput, "%1 は入力ファイルそのものです。置き換えません。"},
    TextEntry{ThumbnailText::imageFailure, "%1 に画像を書き出せませんでした。"},
};

}  // namespace

std::string LoadThumbnailText(ThumbnailText id, std::string_view argument) {
    return LoadToolText<ThumbnailText>(kTexts, id, argument);
}
