#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/ToolProgram.h"

// What one call of tarnwell-export asks for.
struct ExportOptions {
    using Action = ToolAction;

    Action action = Action::run;
    std::optional<std::string> outputFolder;  // -o: where the outputs go instead of beside
    bool force = false;                       // -f: an existing output is replaced
    bool text = false;                        // --text: the one input as text on standard output
    std::vector<std::string> inputs;          // in the order given
};

// The options, or the usage error that stops the call.
using ParsedOptions = ParsedToolOptions<ExportOptions>;

// tarnwell-export as the console core runs it: its options, the check of a call and its texts.
extern const ToolProgram<ExportOptions> kExportProgram;

// Parses the arguments after the program name as ParseToolOptions does. --text takes exactly
// one input and neither -o nor -f, which concern output files.
inline ParsedOptions ParseExportOptions(std::span<const std::string> args) {
    return ParseToolOptions(kExportProgram, args);
}
