#pragma once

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

// What a call asks for: the tool's own work, or one of the answers that every tool gives.
enum class ToolAction { run, help, version };

// How an option takes a value.
enum class ToolValue {
    none,      // "--force"; "--force=yes" is a usage error
    any,       // "-s 12", "-s12", "--size 12", "--size=12"; the option judges the value
    nonEmpty,  // as any, but an empty value names nothing and counts as none given
};

// One row of a tool's option table.
template <class Options>
struct ToolOptionRow {
    char shortName;  // '\0' for a long option only
    std::string_view longName;
    ToolValue value;
    // Applies the option with its value (empty for one that takes none) to `options`; returns
    // the usage error's text, empty when the call may go on.
    std::string (*apply)(Options& options, std::string_view value);
    // The usage error of this option given no value, as ToolProgram::missingValue; empty for
    // the program's own text.
    std::string_view missingValue{};
};

// The `apply` of an option that takes no value and only sets the flag `Flag`.
template <class Options, bool Options::*Flag>
std::string SetToolFlag(Options& options, std::string_view /*value*/) {
    options.*Flag = true;
    return {};
}

// A tool as the core runs it. `Options` has a member `action` of type ToolAction.
template <class Options>
struct ToolProgram {
    std::string_view name;   // as every message and --version show it
    std::string_view usage;  // the --help text, several lines
    // The usage error of an option that takes a value and was given none, "%1" the option as
    // the user wrote it; needed only where an option takes a value without a text of its own.
    std::string_view missingValue;
    // The tool's own options; -h, --help and --version are the core's.
    std::span<const ToolOptionRow<Options>> options;
    // Where the file names go, in the order given.
    std::vector<std::string> Options::*operands;
    // Checks a call that is to run, once every argument is read; returns the usage error's
    // text, empty when the call may go on.
    std::string (*finish)(Options& options);
};

// The options of one call, or the usage error that stops it.
template <class Options>
struct ParsedToolOptions {
    Options options;
    std::string error;  // empty when the call may go on
};

namespace toolprogram {

// The tool's options as the walk reads them, `ToolOption::id` the row's index, then the core's.
std::vector<ToolOption> WalkedOptions(std::vector<ToolOption> own);
// The action of one of the core's options, found by its id.
ToolAction CoreAction(int id);
// The text of a usage error of the walk, `missingValue` the tool's text for a missing value.
std::string ProblemText(ToolArgumentHandler::Problem problem, std::string_view shown,
                        std::string_view missingValue);
// The answer to a call that does not run: a usage error, --help or --version; nothing when the
// call is to run.
std::optional<int> Answer(const ToolConsole& console, const std::string& error, ToolAction action,
                          std::string_view usage);

template <class Options>
class Parser final : public ToolArgumentHandler {
  public:
    explicit Parser(const ToolProgram<Options>& program) : m_program(program) {}

    ParsedToolOptions<Options> Run(std::span<const std::string> args) {
        std::vector<ToolOption> own;
        for (std::size_t i = 0; i < m_program.options.size(); ++i) {
            const ToolOptionRow<Options>& row = m_program.options[i];
            own.push_back(
                {row.shortName, row.longName, row.value != ToolValue::none, static_cast<int>(i)});
        }
        WalkToolArguments(args, WalkedOptions(std::move(own)), *this);
        if (m_result.error.empty() && m_result.options.action == ToolAction::run) {
            m_result.error = m_program.finish(m_result.options);
        }
        return std::move(m_result);
    }

    bool Option(const ToolOption& option, std::string_view value, std::string_view shown) override {
        if (option.id < 0) {
            m_result.options.action = CoreAction(option.id);
            return false;
        }
        const ToolOptionRow<Options>& row = m_program.options[static_cast<std::size_t>(option.id)];
        if (row.value == ToolValue::nonEmpty && value.empty()) {
            Fail(Problem::missingValue, shown);
            return false;
        }
        m_result.error = row.apply(m_result.options, value);
        return m_result.error.empty();
    }

    void Operand(const std::string& argument) override {
        (m_result.options.*m_program.operands).push_back(argument);
    }

    void Fail(Problem problem, std::string_view shown) override {
        m_result.error = ProblemText(problem, shown, MissingValueText(shown));
    }

  private:
    // The missing-value text of the option written as `shown` ("-o", "--output").
    std::string_view MissingValueText(std::string_view shown) const {
        for (const ToolOptionRow<Options>& row : m_program.options) {
            const bool named = shown.starts_with("--")
                                   ? shown.substr(2) == row.longName
                                   : shown.size() == 2 && shown[1] == row.shortName;
            if (named && !row.missingValue.empty()) {
                return row.missingValue;
            }
        }
        return m_program.missingValue;
    }

    const ToolProgram<Options>& m_program;
    ParsedToolOptions<Options> m_result;
};

}  // namespace toolprogram

// Parses the arguments after the program name. Options and file names may come in any order
// until "--", after which every argument is a file name; "-" alone is a file name. Short options
// bundle ("-fo DIR", "-oDIR"); long ones take "--output DIR" or "--output=DIR". The first of
// --help, --version or a usage error decides the call.
template <class Options>
ParsedToolOptions<Options> ParseToolOptions(const ToolProgram<Options>& program,
                                            std::span<const std::string> args) {
    return toolprogram::Parser<Options>(program).Run(args);
}

// The start of a tool's main(): hands the program's resources to the framework, and returns
// the arguments after the program name.
std::vector<std::string> StartToolProgram(int argc, char** argv);

// Runs one call of `program` with the arguments after the program name: a usage error on `err`
// followed by the line that points to --help (status 2), --help and --version on `out`
// (status 0), and otherwise `action(options, console)`, which returns the status.
template <class Options, class Action>
int RunToolProgram(const ToolProgram<Options>& program, std::span<const std::string> args,
                   std::ostream& out, std::ostream& err, Action&& action) {
    const ToolConsole console(program.name, out, err);
    const ParsedToolOptions<Options> parsed = ParseToolOptions(program, args);
    if (const std::optional<int> status =
            toolprogram::Answer(console, parsed.error, parsed.options.action, program.usage)) {
        return *status;
    }
    return std::forward<Action>(action)(parsed.options, console);
}
