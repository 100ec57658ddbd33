#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a call asks for: the tool's own work, or one of the answers that every tool gives.
enum class ToolAction { run, help, version };

// How an option takes a value.
enum class ToolValue {
    none,      // "--force"; "--force=yes" is a usage error
    any,       // "-s 12", "-s12", "--size 12", "--size=12"; the option judges the value
    nonEmpty,  // as any, but an empty value names nothing and counts as none given
};

// One option of a tool's command line. `Options` is what a call asks for, with a member
// `action` of type ToolAction.
template <class Options>
struct ToolOption {
    char shortName;  // '\0' for a long option only
    std::string_view longName;
    ToolValue value;
    // Applies the option with its value (empty for one that takes none) to `options`; returns
    // the usage error's text, empty when the call may go on.
    std::string (*apply)(Options& options, std::string_view value);
    // The usage error of this option given no value, "%1" the option as the user wrote it;
    // empty for the tool's own text.
    std::string_view missingValue{};
};

// The `apply` of an option that takes no value and only sets the flag `Flag`.
template <class Options, bool Options::*Flag>
std::string SetToolFlag(Options& options, std::string_view /*value*/) {
    options.*Flag = true;
    return {};
}

// The `apply` of an option that answers the call with `action` instead of running it.
template <class Options, ToolAction action>
std::string SetToolAction(Options& options, std::string_view /*value*/) {
    options.action = action;
    return {};
}

// The options of one call, or the usage error that stops it.
template <class Options>
struct ParsedToolOptions {
    Options options;
    std::string error;  // empty when the call may go on
};

// A usage error that the walk itself finds.
enum class ToolArgumentProblem { unknownOption, missingValue, unexpectedValue };

// The text of `problem` for the option written as `shown` ("-o", "--output");
// `missingValue` is the text of a missing value, which the tool names as it knows the value.
std::string ToolProblemText(ToolArgumentProblem problem, std::string_view shown,
                            std::string_view missingValue);

namespace toolarguments {

template <class Options>
class Walk {
  public:
    Walk(std::span<const std::string> args, std::span<const ToolOption<Options>> options,
         std::string_view missingValue, std::vector<std::string> Options::*operands)
        : m_args(args), m_options(options), m_missingValue(missingValue), m_operands(operands) {}

    ParsedToolOptions<Options> Run() {
        bool optionsEnded = false;
        for (; m_next < m_args.size() && Going(); ++m_next) {
            const std::string& arg = m_args[m_next];
            if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
                (m_result.options.*m_operands).push_back(arg);
            } else if (arg == "--") {
                optionsEnded = true;
            } else if (arg[1] == '-') {
                Long(std::string_view(arg).substr(2));
            } else {
                Bundle(std::string_view(arg).substr(1));
            }
        }
        return std::move(m_result);
    }

  private:
    using Problem = ToolArgumentProblem;

    // The walk ends at a usage error and at the first option that answers the call itself.
    bool Going() const {
        return !m_failed && m_result.error.empty() && m_result.options.action == ToolAction::run;
    }

    const ToolOption<Options>* Find(char shortName, std::string_view longName) const {
        const auto found = std::find_if(m_options.begin(), m_options.end(), [&](const auto& o) {
            return shortName != '\0' ? o.shortName == shortName : o.longName == longName;
        });
        return found != m_options.end() ? &*found : nullptr;
    }

    void Fail(Problem problem, std::string_view shown, std::string_view missingValue = {}) {
        m_result.error =
            ToolProblemText(problem, shown, missingValue.empty() ? m_missingValue : missingValue);
        m_failed = true;
    }

    void Apply(const ToolOption<Options>& option, std::string_view value, std::string_view shown) {
        if (option.value == ToolValue::nonEmpty && value.empty()) {
            Fail(Problem::missingValue, shown, option.missingValue);
            return;
        }
        m_result.error = option.apply(m_result.options, value);
    }

    // The value of an option whose own argument held none: the next argument.
    void ApplyWithNext(const ToolOption<Options>& option, std::string_view shown) {
        if (m_next + 1 >= m_args.size()) {
            Fail(Problem::missingValue, shown, option.missingValue);
            return;
        }
        Apply(option, m_args[++m_next], shown);
    }

    void Long(std::string_view text) {
        const auto equals = text.find('=');
        const std::string shown = "--" + std::string(text.substr(0, equals));
        const ToolOption<Options>* option = Find('\0', text.substr(0, equals));
        if (option == nullptr) {
            Fail(Problem::unknownOption, shown);
        } else if (equals != std::string_view::npos) {
            if (option->value != ToolValue::none) {
                Apply(*option, text.substr(equals + 1), shown);
            } else {
                Fail(Problem::unexpectedValue, shown);
            }
        } else if (option->value != ToolValue::none) {
            ApplyWithNext(*option, shown);
        } else {
            Apply(*option, {}, shown);
        }
    }

    void Bundle(std::string_view names) {
        for (std::size_t i = 0; i < names.size() && Going(); ++i) {
            const std::string shown = std::string("-") + names[i];
            const ToolOption<Options>* option = Find(names[i], {});
            if (option == nullptr) {
                Fail(Problem::unknownOption, shown);
            } else if (option->value == ToolValue::none) {
                Apply(*option, {}, shown);
            } else {
                if (i + 1 < names.size()) {
                    Apply(*option, names.substr(i + 1), shown);
                } else {
                    ApplyWithNext(*option, shown);
                }
                return;
            }
        }
    }

    std::span<const std::string> m_args;
    std::span<const ToolOption<Options>> m_options;
    std::string_view m_missingValue;
    std::vector<std::string> Options::*m_operands;
    std::size_t m_next = 0;
    bool m_failed = false;  // a usage error of the walk, whose text may be empty
    ParsedToolOptions<Options> m_result;
};

}  // namespace toolarguments

// Walks the arguments after the program name, in order, applying each of `options` as it
// comes and putting the file names into `operands`. Options and file names may come in any
// order until "--", after which every argument is a file name; "-" alone is a file name.
// Short options bundle ("-fo DIR"): one that takes a value takes the rest of its argument
// ("-oDIR") or else the next argument. Long options take "--name VALUE" or "--name=VALUE".
// The walk ends at the first usage error and at the first option that sets an action other
// than ToolAction::run. `missingValue` is the text of a missing value of an option that has
// none of its own.
template <class Options>
ParsedToolOptions<Options> WalkToolArguments(std::span<const std::string> args,
                                             std::span<const ToolOption<Options>> options,
                                             std::string_view missingValue,
                                             std::vector<std::string> Options::*operands) {
    return toolarguments::Walk<Options>(args, options, missingValue, operands).Run();
}
