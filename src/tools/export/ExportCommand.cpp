#include "ExportCommand.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "BatchExport.h"
#include "ExportOptions.h"
#include "ExportProgress.h"
#include "ExportText.h"
#include "MapText.h"
#include "TerminationDeferral.h"
#include "tools/MapLoading.h"
#include "tools/ToolConsole.h"

namespace {

int RunInputs(const ExportOptions& options, const ToolConsole& console, std::ostream& err,
              bool errIsTerminal, std::size_t chunkSize) {
    if (options.outputFolder) {
        if (const auto failure = OutputFolderFailure(*options.outputFolder)) {
            console.Failure(*failure);
            return ToolConsole::kFailed;
        }
    }
    std::optional<ExportProgress> progress;
    if (errIsTerminal && options.inputs.size() > 1) {
        progress.emplace(
            options.inputs.size(), [] { return std::chrono::steady_clock::now(); },
            [&err](std::string_view text) { err << text << std::flush; });
    }
    BatchExport batch(options.outputFolder, options.force);
    const std::span<const std::string> inputs(options.inputs);
    int status = ToolConsole::kSucceeded;
    for (std::size_t first = 0; first < inputs.size(); first += chunkSize) {
        // Stopping the program while a chunk waits for its renames would leave up to a
        // chunk of temporary files behind: a request to stop takes effect between chunks.
        const TerminationDeferral deferral;
        const auto chunk = inputs.subspan(first, std::min(chunkSize, inputs.size() - first));
        const auto results = batch.ExportChunk(chunk);
        // Counted as done only now, once the chunk's files are durable.
        for (std::size_t n = 0; n < results.size(); ++n) {
            if (progress) {
                progress->Update(first + n + 1);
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
    if (progress) {
        progress->Clear();
    }
    return status;
}

// The one input, loaded as the editor opens it, as text on `out`.
int PrintText(const std::string& input, const ToolConsole& console, std::ostream& out) {
    const MapLoad load = LoadMapFile(input);
    if (!load.cells) {
        console.Failure(load.failure);
        return ToolConsole::kFailed;
    }
    // A reader that stopped early (a closed pipe) must not take a cut map for a whole one.
    if (!(out << FormatMapText(*load.cells) << std::flush)) {
        console.Failure(LoadExportText(ExportText::textNotWritten));
        return ToolConsole::kFailed;
    }
    return ToolConsole::kSucceeded;
}

}  // namespace

int RunExportCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal, std::size_t chunkSize) {
    return RunToolProgram(kExportProgram, args, out, err,
                          [&](const ExportOptions& options, const ToolConsole& console) {
                              if (options.text) {
                                  return PrintText(options.inputs.front(), console, out);
                              }
                              return RunInputs(options, console, err, errIsTerminal, chunkSize);
                          });
}
