#include "ThumbnailCommand.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <system_error>

#include "PngWriting.h"
#include "ThumbnailImage.h"
#include "ThumbnailOptions.h"
#include "ThumbnailText.h"
#include "framework/FileErrorMessage.h"
#include "framework/FileException.h"
#include "framework/ReplacingFile.h"
#include "tools/MapLoading.h"

namespace {

constexpr std::string_view kProgramName = "tarnwell-thumbnail";

enum ExitStatus : int { kWritten = 0, kFailed = 1, kUsageError = 2 };

// One write per line, so that lines of parallel runs in one log do not interleave.
void WriteFailure(std::ostream& err, const std::string& text) {
    err << std::string(kProgramName) + ": " + text + "\n" << std::flush;
}

// A mistyped call that names the map twice must not turn the map into its own picture.
bool IsSameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// Writes the picture; returns the failure's text, empty when written.
std::string WriteThumbnail(const CellMap& cells, int size, const std::string& outputPath) {
    try {
        fw::ReplacingFile file(outputPath);
        const ThumbnailImage image(cells, size);
        WriteGreyPng(file, size, size,
                     [&image](int y, std::uint8_t* row) { image.GetRow(y, row); });
        file.Close();
        return {};
    } catch (const fw::FileException& failure) {
        return fw::FileErrorMessage(failure, outputPath);
    } catch (const std::exception& failure) {
        return LoadThumbnailText(ThumbnailText::imageFailure, outputPath) + " (" + failure.what() +
               ")";
    }
}

int RunThumbnail(const ThumbnailOptions& options, std::ostream& err) {
    const MapLoad load = LoadMapFile(options.input);
    if (!load.cells) {
        WriteFailure(err, load.failure);
        return kFailed;
    }
    const std::string outputPath = FullPath(options.output);
    if (IsSameFile(options.input, outputPath)) {
        WriteFailure(err, LoadThumbnailText(ThumbnailText::sameAsInput, outputPath));
        return kFailed;
    }
    const std::string failure = WriteThumbnail(*load.cells, options.size, outputPath);
    if (!failure.empty()) {
        WriteFailure(err, failure);
        return kFailed;
    }
    return kWritten;
}

}  // namespace

int RunThumbnailCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const ParsedThumbnailOptions parsed = ParseThumbnailOptions(args);
    if (!parsed.error.empty()) {
        WriteFailure(err, parsed.error);
        err << LoadThumbnailText(ThumbnailText::helpHint) << '\n' << std::flush;
        return kUsageError;
    }
    switch (parsed.options.action) {
        case ThumbnailOptions::Action::help:
            out << LoadThumbnailText(ThumbnailText::usage) << std::flush;
            return kWritten;
        case ThumbnailOptions::Action::version:
            out << kProgramName << ' ' << TARNWELL_VERSION << '\n' << std::flush;
            return kWritten;
        case ThumbnailOptions::Action::run:
            break;
    }
    return RunThumbnail(parsed.options, err);
}
