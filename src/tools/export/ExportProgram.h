#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tools/ToolArguments.h"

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

// Parses the arguments after the program name as ParseToolOptions does. --text takes exactly
// one input, given as an argument, and neither -o nor -f, which concern output files. A call
// needs an input or a list, which may be empty.
ParsedOptions ParseExportOptions(std::span<const std::string> args);

// The whole of tarnwell-export: parses `args` (those after the program name), exports
// every input (the arguments' names, then the lists') and returns the exit status: 0 when
// all were written, 1 when any failed, 2 for a usage error or a list that could not be
// read, which reads no further and reports after what it had given. The usage and version go to
// `out`, and with --text so does the one input's map as text (0 printed, 1 not loaded). Every
// failure is one line on `err`, which shows a progress line for several inputs when it is a
// terminal. A signal asking the program to stop takes effect between chunks of inputs, once the
// files of the chunk are in place and its failures reported, so that no temporary file stays
// behind. A chunk holds `chunkSize` inputs at most, and only the names of the chunk at hand are
// read from a list.
int RunExportCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal, std::size_t chunkSize);

// The main() of tarnwell-export: RunExportCommand on the standard streams, with the progress
// line where standard error is a terminal and chunks as large as the open-file limit allows.
int ExportMain(int argc, char** argv);
