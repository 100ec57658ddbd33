#include "ExportCommand.h"

#include <chrono>
#include <optional>
#include <ostream>
#include <string_view>

#include "BatchExport.h"
#include "ExportOptions.h"
#include "ExportProgress.h"
#include "ExportText.h"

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
    int status = kAllWritten;
    for (std::size_t n = 0; n < options.inputs.size(); ++n) {
        if (progress) {
            progress->Update(n + 1);
        }
        if (const auto failure = batch.Export(options.inputs[n])) {
            if (progress) {
                progress->Clear();
            }
            WriteFailure(err, *failure);
            status = kSomeFailed;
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
