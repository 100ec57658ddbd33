#include "ToolArguments.h"

#include <algorithm>

namespace {

class Walk {
  public:
    Walk(std::span<const std::string> args, std::span<const ToolOption> options,
         ToolArgumentHandler& handler)
        : m_args(args), m_options(options), m_handler(handler) {}

    void Run() {
        bool optionsEnded = false;
        for (; m_next < m_args.size() && m_going; ++m_next) {
            const std::string& arg = m_args[m_next];
            if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
                m_handler.Operand(arg);
            } else if (arg == "--") {
                optionsEnded = true;
            } else if (arg[1] == '-') {
                Long(std::string_view(arg).substr(2));
            } else {
                Bundle(std::string_view(arg).substr(1));
            }
        }
    }

  private:
    using Problem = ToolArgumentHandler::Problem;

    const ToolOption* Find(char shortName, std::string_view longName) const {
        const auto found =
            std::find_if(m_options.begin(), m_options.end(), [&](const ToolOption& o) {
                return shortName != '\0' ? o.shortName == shortName : o.longName == longName;
            });
        return found != m_options.end() ? &*found : nullptr;
    }

    void Fail(Problem problem, std::string_view shown) {
        m_handler.Fail(problem, shown);
        m_going = false;
    }

    void Apply(const ToolOption& option, std::string_view value, std::string_view shown) {
        m_going = m_handler.Option(option, value, shown);
    }

    // The value of an option whose own argument held none: the next argument.
    void ApplyWithNext(const ToolOption& option, std::string_view shown) {
        if (m_next + 1 >= m_args.size()) {
            Fail(Problem::missingValue, shown);
            return;
        }
        Apply(option, m_args[++m_next], shown);
    }

    void Long(std::string_view text) {
        const auto equals = text.find('=');
        const std::string shown = "--" + std::string(text.substr(0, equals));
        const ToolOption* option = Find('\0', text.substr(0, equals));
        if (option == nullptr) {
            Fail(Problem::unknownOption, shown);
        } else if (equals != std::string_view::npos) {
            if (option->takesValue) {
                Apply(*option, text.substr(equals + 1), shown);
            } else {
                Fail(Problem::unexpectedValue, shown);
            }
        } else if (option->takesValue) {
            ApplyWithNext(*option, shown);
        } else {
            Apply(*option, {}, shown);
        }
    }

    void Bundle(std::string_view names) {
        for (std::size_t i = 0; i < names.size() && m_going; ++i) {
            const std::string shown = std::string("-") + names[i];
            const ToolOption* option = Find(names[i], {});
            if (option == nullptr) {
                Fail(Problem::unknownOption, shown);
            } else if (!option->takesValue) {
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
    std::span<const ToolOption> m_options;
    ToolArgumentHandler& m_handler;
    std::size_t m_next = 0;
    bool m_going = true;
};

}  // namespace

void WalkToolArguments(std::span<const std::string> args, std::span<const ToolOption> options,
                       ToolArgumentHandler& handler) {
    Walk(args, options, handler).Run();
}
