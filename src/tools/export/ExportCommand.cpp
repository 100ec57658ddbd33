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
#include "TerminationDeferral.h"

namespace {

constexpr std::string_view kProgramName = "tarnwell-export";

enum ExitStatus : int { kAllWritten = 0, kSomeFailed = 1, kUsageError = 2 };

// One write per line, so that lines of parallel runs in one log do not interleave.
void WriteFailure(std::ostream& err, const std::string& text) {
    err << std::string(kProgramName) + ": " + text + "\n" << std::flush;
}

int RunInputs(const ExportOptions& options, std::ostream& err, bool errIsTerminal) {
    if (options.outputFolder) {
        if (const auto failure = OutputFolderFailure(*options.outputFolder)) {
            WriteFailure(err, *failure);
            return kSomeFailed;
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
    int status = kAllWritten;
    for (std::size_t first = 0; first < inputs.size(); first += BatchExport::kChunkSize) {
        // Stopping the program while a chunk waits for its renames would leave up to a
        // chunk of temporary files behind: a request to stop takes effect between chunks.
        const TerminationDeferral deferral;
        const auto chunk =
            inputs.subspan(first, std::min(BatchExport::kChunkSize, inputs.size() - first));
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
                WriteFailure(err, *results[n]);
                status = kSomeFailed;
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

}  // namespace

int RunExportCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal) {
    const ParsedOptions parsed = ParseExportOptions(args);
    if (!parsed.error.empty()) {
        WriteFailure(err, parsed.error);
        err << LoadExportText(ExportText::helpHint) << '\n' << std::flush;
        return kUsageError;
    }
    switch (parsed.options.action) {
        case ExportOptions::Action::help:
            out << LoadExportText(ExportText::usage) << std::flush;
            return kAllWritten;
        case ExportOptions::Action::version:
            out << kProgramName << ' ' << TARNWELL_VERSION << '\n' << std::flush;
            return kAllWritten;
        case ExportOptions::Action::run:
            break;
    }
    return RunInputs(parsed.options, err, errIsTerminal);
}
