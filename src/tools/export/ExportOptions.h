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
    bool textconv = false;                    // --textconv: --text that never fails on the map
    std::vector<std::string> inputs;          // in the order given
    std::vector<std::string> lists;           // --files-from: lists of more inputs, "-" stdin
    bool null = false;                        // -0: the lists' names end with NUL, not a line end
};

// The options, or the usage error that stops the call.
using ParsedOptions = ParsedToolOptions<ExportOptions>;

// tarnwell-export as the console core runs it: its options, the check of a call and its texts.
extern const ToolProgram<ExportOptions> kExportProgram;

// Parses the arguments after the program name as ParseToolOptions does. --text takes exactly
// one input, given as an argument, and neither -o nor -f, which concern output files. A call
// needs an input or a list, which may be empty.
inline ParsedOptions ParseExportOptions(std::span<const std::string> args) {
    return ParseToolOptions(kExportProgram, args);
}
