/*
 * Describes the tool's command line as a constant table: help text, its own option and a final
 * check. SetSize turns the option's value into a number through ParseSize, and Finish checks the
 * call as a whole and names the two files. Both return a usage error as text, or an empty string
 * when all is well.
 */
#include "ThumbnailOptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>

#include "ThumbnailText.h"

namespace {

constexpr std::string_view kUsage =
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
    "2 使い方の誤り\n";

constexpr std::string_view kMissingValue = "オプション %1 には大きさを指定してください。";

// Digits only: a sign, spaces or a unit would be read differently by different callers.
std::optional<int> ParseSize(std::string_view value) {
    int size = 0;
    const char* end = value.data() + value.size();
    const bool digitsOnly = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    // from_chars reads a minus sign for an int and stops without error after leading digits, so
    // "-5" and "12px" need the other tests to be refused. "007" gives 7, 4097 fails the range
    // test, and a number too large for int sets `error`.
    const auto [stop, error] = std::from_chars(value.data(), end, size);
    if (!digitsOnly || error != std::errc() || stop != end || size < ThumbnailOptions::kMinSize ||
        size > ThumbnailOptions::kMaxSize) {
        return std::nullopt;
    }
    return size;
}

std::string SetSize(ThumbnailOptions& options, std::string_view value) {
    const std::optional<int> size = ParseSize(value);
    if (!size) {
        return LoadThumbnailText(ThumbnailText::badSize, value);
    }
    options.size = *size;
    return {};
}

constexpr std::array kOptions{
    ToolOption<ThumbnailOptions>{'s', "size", ToolValue::any, SetSize},
};

std::string Finish(ThumbnailOptions& options) {
    // SetSize never stores 0, as kMinSize is 1, so 0 means that no size was given.
    if (options.size == 0) {
        return LoadThumbnailText(ThumbnailText::noSize);
    }
    if (options.files.size() != 2) {
        return LoadThumbnailText(ThumbnailText::wrongFileCount);
    }
    options.input = options.files[0];
    options.output = options.files[1];
    return {};
}

}  // namespace

// The extern declaration in the header gives this constexpr object external linkage, which other
// files need to refer to it.
constexpr ToolProgram<ThumbnailOptions> kThumbnailProgram{
    "tarnwell-thumbnail", kUsage, kMissingValue, kOptions, &ThumbnailOptions::files, Finish};
