#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

// What one call of tarnwell-export asks for.
struct ExportOptions {
    enum class Action { run, help, version };

    Action action = Action::run;
    std::optional<std::string> outputFolder;  // -o: where the outputs go instead of beside
    bool force = false;                       // -f: an existing output is replaced
    bool text = false;                        // --text: the one input as text on standard output
    std::vector<std::string> inputs;          // in the order given
};

// The options, or the usage error that stops the call.
struct ParsedOptions {
    ExportOptions options;
    std::string error;  // empty when the call may go on
};

// Parses the arguments after the program name. Options and file names may come in any
// order until "--", after which every argument is a file name; "-" alone is a file name.
// Short options bundle ("-fo DIR", "-oDIR"); long ones take "--output DIR" or
// "--output=DIR". The first of --help, --version or an error decides the call. --text takes
// exactly one input and neither -o nor -f, which concern output files.
ParsedOptions ParseExportOptions(std::span<const std::string> args);
