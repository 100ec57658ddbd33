#pragma once

#include <span>
#include <string>
#include <string_view>

// One option of a tool's command line.
struct ToolOption {
    char shortName;  // '\0' for a long option only
    std::string_view longName;
    bool takesValue;
    int id;  // the tool's own name for the option
};

// What a tool does with the arguments, as the walk meets them.
class ToolArgumentHandler {
  public:
    enum class Problem { unknownOption, missingValue, unexpectedValue };

    virtual ~ToolArgumentHandler() = default;
    // Applies `option` with its `value` (empty for an option that takes none); `shown` is
    // the option as the user wrote it ("-o", "--output"). False stops the walk.
    virtual bool Option(const ToolOption& option, std::string_view value,
                        std::string_view shown) = 0;
    // An argument that is no option: a file name.
    virtual void Operand(const std::string& argument) = 0;
    // A usage error of the option `shown`; the walk stops after it.
    virtual void Fail(Problem problem, std::string_view shown) = 0;
};

// Walks the arguments after the program name, in order. Options and file names may come in
// any order until "--", after which every argument is a file name; "-" alone is a file name.
// Short options bundle ("-fo DIR"): one that takes a value takes the rest of its argument
// ("-oDIR") or else the next argument. Long options take "--name VALUE" or "--name=VALUE".
void WalkToolArguments(std::span<const std::string> args, std::span<const ToolOption> options,
                       ToolArgumentHandler& handler);
