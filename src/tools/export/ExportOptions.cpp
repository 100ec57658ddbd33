#include "ExportOptions.h"

#include <array>
#include <string_view>
#include <utility>

#include "ExportText.h"

namespace {

struct OptionEntry {
    char shortName;  // '\0' for a long option only
    std::string_view longName;
    bool takesValue;
    void (*apply)(ExportOptions& options, std::string&& value);
};

constexpr std::array kOptions{
    OptionEntry{'o', "output", true,
                [](ExportOptions& o, std::string&& value) { o.outputFolder = std::move(value); }},
    OptionEntry{'f', "force", false, [](ExportOptions& o, std::string&&) { o.force = true; }},
    OptionEntry{'h', "help", false,
                [](ExportOptions& o, std::string&&) { o.action = ExportOptions::Action::help; }},
    OptionEntry{'\0', "version", false,
                [](ExportOptions& o, std::string&&) { o.action = ExportOptions::Action::version; }},
};

const OptionEntry* FindShort(char name) {
    for (const OptionEntry& option : kOptions) {
        if (option.shortName != '\0' && option.shortName == name) {
            return &option;
        }
    }
    return nullptr;
}

const OptionEntry* FindLong(std::string_view name) {
    for (const OptionEntry& option : kOptions) {
        if (option.longName == name) {
            return &option;
        }
    }
    return nullptr;
}

// Walks the arguments; each step either takes a file name or applies one argument's options.
class Parser {
  public:
    explicit Parser(std::span<const std::string> args) : m_args(args) {}

    ParsedOptions Run() {
        bool optionsEnded = false;
        for (; m_next < m_args.size() && Going(); ++m_next) {
            const std::string& arg = m_args[m_next];
            if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
                m_result.options.inputs.push_back(arg);
            } else if (arg == "--") {
                optionsEnded = true;
            } else if (arg[1] == '-') {
                Long(std::string_view(arg).substr(2));
            } else {
                Bundle(std::string_view(arg).substr(1));
            }
        }
        if (Going() && m_result.options.inputs.empty()) {
            m_result.error = LoadExportText(ExportText::noInputs);
        }
        return std::move(m_result);
    }

  private:
    bool Going() const {
        return m_result.error.empty() && m_result.options.action == ExportOptions::Action::run;
    }

    // The value of an option whose own argument held none: the next argument.
    bool TakeNext(std::string& value, std::string_view shown) {
        if (m_next + 1 >= m_args.size()) {
            m_result.error = LoadExportText(ExportText::missingValue, shown);
            return false;
        }
        value = m_args[++m_next];
        return true;
    }

    void Long(std::string_view text) {
        const auto equals = text.find('=');
        const std::string shown = "--" + std::string(text.substr(0, equals));
        const OptionEntry* option = FindLong(text.substr(0, equals));
        if (option == nullptr) {
            m_result.error = LoadExportText(ExportText::unknownOption, shown);
            return;
        }
        std::string value;
        if (equals != std::string_view::npos) {
            if (!option->takesValue) {
                m_result.error = LoadExportText(ExportText::unexpectedValue, shown);
                return;
            }
            value = text.substr(equals + 1);
        } else if (option->takesValue && !TakeNext(value, shown)) {
            return;
        }
        Apply(*option, std::move(value), shown);
    }

    void Bundle(std::string_view names) {
        for (std::size_t i = 0; i < names.size() && Going(); ++i) {
            const std::string shown = std::string("-") + names[i];
            const OptionEntry* option = FindShort(names[i]);
            if (option == nullptr) {
                m_result.error = LoadExportText(ExportText::unknownOption, shown);
                return;
            }
            if (!option->takesValue) {
                Apply(*option, {}, shown);
                continue;
            }
            // The rest of the bundle is the value, or else the next argument.
            std::string value(names.substr(i + 1));
            if (value.empty() && !TakeNext(value, shown)) {
                return;
            }
            Apply(*option, std::move(value), shown);
            return;
        }
    }

    // An empty value names no folder at all: as good as none.
    void Apply(const OptionEntry& option, std::string&& value, std::string_view shown) {
        if (option.takesValue && value.empty()) {
            m_result.error = LoadExportText(ExportText::missingValue, shown);
            return;
        }
        option.apply(m_result.options, std::move(value));
    }

    std::span<const std::string> m_args;
    std::size_t m_next = 0;
    ParsedOptions m_result;
};

}  // namespace

ParsedOptions ParseExportOptions(std::span<const std::string> args) {
    return Parser(args).Run();
}
