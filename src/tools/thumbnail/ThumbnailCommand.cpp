/*
 * Turns one parsed call into a PNG file and an exit status. RunThumbnailCommand hands RunThumbnail
 * to RunToolProgram together with kThumbnailProgram; RunThumbnail then loads the map, compares the
 * two paths and calls WriteThumbnail. Failures travel back as text, which is printed on the
 * console before kFailed is returned.
 */
#include "ThumbnailCommand.h"

#include <cstdint>
#include <exception>
#include <ostream>
#include <string_view>

#include "PngWriting.h"
#include "ThumbnailImage.h"
#include "ThumbnailOptions.h"
#include "ThumbnailText.h"
#include "framework/FileException.h"
#include "framework/PathName.h"
#include "framework/file/ReplacingFile.h"
#include "tools/DiagnosticName.h"
#include "tools/MapLoading.h"
#include "tools/ToolConsole.h"

namespace {

// Writes the picture; returns the failure's text, empty when written.
std::string WriteThumbnail(const CellMap& cells, int size, const std::string& outputPath) {
    try {
        fw::ReplacingFile file(outputPath);
        const ThumbnailImage image(cells, size);
        // Asks `image` for rows 0 to size - 1; the lambda holds it by reference, which is enough
        // because every call happens before WriteGreyPng returns.
        WriteGreyPng(file, size, size,
                     [&image](int y, std::uint8_t* row) { image.GetRow(y, row); });
        // Close commits the file, so it comes after the last row; an exception from WriteGreyPng
        // skips it.
        file.Close();
        return {};
    } catch (const fw::FileException& failure) {
        return FileFailureText(failure, outputPath);
    } catch (const std::exception& failure) {
        // PngError ends here, as do other standard exceptions such as bad_alloc.
        return LoadThumbnailText(ThumbnailText::imageFailure, outputPath) + " (" + failure.what() +
               ")";
    }
}

int RunThumbnail(const ThumbnailOptions& options, const ToolConsole& console) {
    const std::string inputPath = FullPath(options.input);
    const MapLoad load = LoadFullPath(inputPath);
    if (!load.cells) {
        console.Failure(load.failure);
        return ToolConsole::kFailed;
    }
    const std::string outputPath = FullPath(options.output);
    // A mistyped call that names the map twice must not turn the map into its own picture.
    if (fw::IsSameFile(inputPath, outputPath)) {
        console.Failure(LoadThumbnailText(ThumbnailText::sameAsInput, outputPath));
        return ToolConsole::kFailed;
    }
    const std::string failure = WriteThumbnail(*load.cells, options.size, outputPath);
    if (!failure.empty()) {
        console.Failure(failure);
        return ToolConsole::kFailed;
    }
    return ToolConsole::kSucceeded;
}

}  // namespace

int RunThumbnailCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    return RunToolProgram(kThumbnailProgram, args, out, err, RunThumbnail);
}
