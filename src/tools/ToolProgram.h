#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/ToolArguments.h"
#include "tools/ToolConsole.h"

// The console program core of the headless tools: each tool gives its options as a table, the
// texts the core shows for it and its action; the core walks the command line, answers -h,
// --help and --version, reports usage errors, and otherwise runs the action.

// A tool as the core runs it. `Options` has a member `action` of type ToolAction.
template <class Options>
struct ToolProgram {
    std::string_view name;   // as every message and --version show it
    std::string_view usage;  // the --help text, several lines
    // The usage error of an option that takes a value and was given none, "%1" the option as
    // the user wrote it; needed only where an option takes a value without a text of its own.
    std::string_view missingValue;
    // The tool's own options; -h, --help and --version are the core's.
    std::span<const ToolOption<Options>> options;
    // Where the file names go, in the order given.
    std::vector<std::string> Options::*operands;
    // Checks a call that is to run, once every argument is read; returns the usage error's
    // text, empty when the call may go on.
    std::string (*finish)(Options& options);
};

// The options that every tool has, after its own.
template <class Options>
constexpr std::array<ToolOption<Options>, 2> kCoreToolOptions{{
    {'h', "help", ToolValue::none, SetToolAction<Options, ToolAction::help>},
    {'\0', "version", ToolValue::none, SetToolAction<Options, ToolAction::version>},
}};

// Parses the arguments after the program name as WalkToolArguments does, with the tool's
// options and the core's. The first of --help, --version or a usage error decides the call.
template <class Options>
ParsedToolOptions<Options> ParseToolOptions(const ToolProgram<Options>& program,
                                            std::span<const std::string> args) {
    std::vector<ToolOption<Options>> options(program.options.begin(), program.options.end());
    options.insert(options.end(), kCoreToolOptions<Options>.begin(),
                   kCoreToolOptions<Options>.end());
    ParsedToolOptions<Options> parsed =
        WalkToolArguments<Options>(args, options, program.missingValue, program.operands);
    if (parsed.error.empty() && parsed.options.action == ToolAction::run) {
        parsed.error = program.finish(parsed.options);
    }
    return parsed;
}

// The start of a tool's main(): hands the program's resources to the framework, and returns
// the arguments after the program name.
std::vector<std::string> StartToolProgram(int argc, char** argv);

// The answer to a call that does not run: a usage error, --help or --version; nothing when the
// call is to run.
std::optional<int> AnswerToolCall(const ToolConsole& console, const std::string& error,
                                  ToolAction action, std::string_view usage);

// Runs one call of `program` with the arguments after the program name: a usage error on `err`
// followed by the line that points to --help (status 2), --help and --version on `out`
// (status 0), and otherwise `action(options, console)`, which returns the status.
template <class Options, class Action>
int RunToolProgram(const ToolProgram<Options>& program, std::span<const std::string> args,
                   std::ostream& out, std::ostream& err, Action&& action) {
    const ToolConsole console(program.name, out, err);
    const ParsedToolOptions<Options> parsed = ParseToolOptions(program, args);
    if (const std::optional<int> status =
            AnswerToolCall(console, parsed.error, parsed.options.action, program.usage)) {
        return *status;
    }
    return std::forward<Action>(action)(parsed.options, console);
}
