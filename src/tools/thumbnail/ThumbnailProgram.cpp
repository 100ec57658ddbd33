/*
 * Holds the whole tool, from its command line to the written PNG. ThumbnailMain prepares the
 * arguments and calls RunThumbnailCommand, which passes RunThumbnail and the kThumbnailProgram
 * table to RunToolProgram. The table's SetSize and Finish fill and check a ThumbnailOptions;
 * RunThumbnail works from it, loading the map and having WriteThumbnail draw and save the picture.
 * Helpers report failure as text and success as an empty string, so a message must never be empty.
 */
#include "ThumbnailProgram.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <ostream>
#include <string_view>

#include "PngWriting.h"
#include "ThumbnailImage.h"
#include "framework/FileException.h"
#include "framework/PathName.h"
#include "framework/file/ReplacingFile.h"
#include "tools/DiagnosticName.h"
#include "tools/MapLoading.h"
#include "tools/ToolConsole.h"
#include "tools/ToolProgram.h"
#include "tools/ToolText.h"

namespace {

// The limits 1 and 4096 are written out here and in kBadSize, so both texts must change together
// with kMinSize and kMaxSize.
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

// The program's own messages, in the editor's language; the usage errors that every tool
// shares are the console core's.
constexpr std::string_view kMissingValue = "オプション %1 には大きさを指定してください。";
// %1: the size as given.
constexpr std::string_view kBadSize = "大きさ %1 は 1 から 4096 までの整数で指定してください。";
constexpr std::string_view kNoSize = "画像の大きさを -s で指定してください。";
constexpr std::string_view kWrongFileCount =
    "入力ファイルと出力ファイルを 1 つずつ指定してください。";
// %1: the full output path.
constexpr std::string_view kSameAsInput = "%1 は入力ファイルそのものです。置き換えません。";
// %1: the full output path.
constexpr std::string_view kImageFailure = "%1 に画像を書き出せませんでした。";

// Digits only: a sign, spaces or a unit would be read differently by different callers.
std::optional<int> ParseSize(std::string_view value) {
    int size = 0;
    const char* end = value.data() + value.size();
    // Also refuses an empty value, for which all_of alone would return true.
    const bool digitsOnly = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    const auto [stop, error] = std::from_chars(value.data(), end, size);
    // Each test catches something different: "-5" is a number to from_chars but not digits only,
    // 99999999999 does not fit an int and sets `error`, and 0 and 4097 are outside the range.
    // Leading zeros pass, so "0256" gives 256.
    if (!digitsOnly || error != std::errc() || stop != end || size < ThumbnailOptions::kMinSize ||
        size > ThumbnailOptions::kMaxSize) {
        return std::nullopt;
    }
    return size;
}

// Leaves the options untouched when the value is refused. A valid value overwrites the previous
// one, which is how the last of several sizes wins.
std::string SetSize(ThumbnailOptions& options, std::string_view value) {
    const std::optional<int> size = ParseSize(value);
    if (!size) {
        return FormatToolText(kBadSize, value);
    }
    options.size = *size;
    return {};
}

constexpr std::array kOptions{
    ToolOption<ThumbnailOptions>{'s', "size", ToolValue::any, SetSize},
};

std::string Finish(ThumbnailOptions& options) {
    // 0 can stand for "not given" because ParseSize refuses it. This test comes first, so a call
    // lacking both size and files is told about the size.
    if (options.size == 0) {
        return std::string(kNoSize);
    }
    if (options.files.size() != 2) {
        return std::string(kWrongFileCount);
    }
    // The order of the names decides their roles: the first is read, the second is replaced. The
    // count test above makes both indexes valid.
    options.input = options.files[0];
    options.output = options.files[1];
    return {};
}

constexpr ToolProgram<ThumbnailOptions> kThumbnailProgram{
    "tarnwell-thumbnail", kUsage, kMissingValue, kOptions, &ThumbnailOptions::files, Finish};

// Writes the picture; returns the failure's text, empty when written.
std::string WriteThumbnail(const CellMap& cells, int size, const std::string& outputPath) {
    try {
        fw::ReplacingFile file(outputPath);
        const ThumbnailImage image(cells, size);
        // `size` serves as both width and height, and ParseSize has kept it at 1 or more, as
        // WriteGreyPng requires. Rows are drawn on demand, through a reference to `image` that is
        // not used after this call.
        WriteGreyPng(file, size, size,
                     [&image](int y, std::uint8_t* row) { image.GetRow(y, row); });
        // Commits the finished picture. It stands inside the try so that a FileException raised
        // while closing is reported like one raised while writing.
        file.Close();
        return {};
    } catch (const fw::FileException& failure) {
        return FileFailureText(failure, outputPath);
    } catch (const std::exception& failure) {
        // Takes what is not a file failure, such as PngError or a failed allocation, and adds the
        // exception's own text in parentheses.
        return FormatToolText(kImageFailure, outputPath) + " (" + failure.what() + ")";
    }
}

int RunThumbnail(const ThumbnailOptions& options, const ToolConsole& console) {
    const std::string inputPath = FullPath(options.input);
    const MapLoad load = LoadFullPath(inputPath);
    // `cells` is dereferenced further down, so a failed load has to leave here.
    if (!load.cells) {
        console.Failure(load.failure);
        return ToolConsole::kFailed;
    }
    const std::string outputPath = FullPath(options.output);
    // A mistyped call that names the map twice must not turn the map into its own picture.
    if (fw::IsSameFile(inputPath, outputPath)) {
        console.Failure(FormatToolText(kSameAsInput, outputPath));
        return ToolConsole::kFailed;
    }
    // Must stay below the same-file test, since this call replaces whatever is at outputPath.
    const std::string failure = WriteThumbnail(*load.cells, options.size, outputPath);
    if (!failure.empty()) {
        console.Failure(failure);
        return ToolConsole::kFailed;
    }
    return ToolConsole::kSucceeded;
}

}  // namespace

// Uses the same table as RunThumbnailCommand, so a change to the options reaches both.
ParsedThumbnailOptions ParseThumbnailOptions(std::span<const std::string> args) {
    return ParseToolOptions(kThumbnailProgram, args);
}

int RunThumbnailCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    return RunToolProgram(kThumbnailProgram, args, out, err, RunThumbnail);
}

int ThumbnailMain(int argc, char** argv) {
    // The span handed on owns nothing; this vector keeps the strings alive until the command
    // returns.
    const std::vector<std::string> args = StartToolProgram(argc, argv);
    return RunThumbnailCommand(args, std::cout, std::cerr);
}
