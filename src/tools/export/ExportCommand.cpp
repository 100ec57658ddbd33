#include "ExportCommand.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <span>
#include <string_view>
#include <vector>

#include "BatchExport.h"
#include "ExportInputs.h"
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
                                  return PrintText(options, console, out);
                              }
                              return RunInputs(options, console, err, errIsTerminal, chunkSize);
                          });
}
