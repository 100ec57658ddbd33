#include "ExportOptions.h"

#include <array>
#include <string_view>
#include <utility>

#include "ExportText.h"
#include "tools/ToolArguments.h"

namespace {

enum OptionId : int { kOutput, kForce, kText, kHelp, kVersion };

constexpr std::array kOptions{
    ToolOption{'o', "output", true, kOutput},     ToolOption{'f', "force", false, kForce},
    ToolOption{'t', "text", false, kText},        ToolOption{'h', "help", false, kHelp},
    ToolOption{'\0', "version", false, kVersion},
};

constexpr std::array<std::pair<ToolArgumentHandler::Problem, ExportText>, 3> kProblems{{
    {ToolArgumentHandler::Problem::unknownOption, ExportText::unknownOption},
    {ToolArgumentHandler::Problem::missingValue, ExportText::missingValue},
    {ToolArgumentHandler::Problem::unexpectedValue, ExportText::unexpectedValue},
}};

class Parser : public ToolArgumentHandler {
  public:
    ParsedOptions Run(std::span<const std::string> args) {
        WalkToolArguments(args, kOptions, *this);
        if (m_result.error.empty() && m_result.options.action == ExportOptions::Action::run) {
            Finish();
        }
        return std::move(m_result);
    }

    bool Option(const ToolOption& option, std::string_view value, std::string_view shown) override {
        switch (option.id) {
            case kOutput:
                // An empty value names no folder at all: as good as none.
                if (value.empty()) {
                    Fail(Problem::missingValue, shown);
                    return false;
                }
                m_result.options.outputFolder = std::string(value);
                return true;
            case kForce:
                m_result.options.force = true;
                return true;
            case kText:
                m_result.options.text = true;
                return true;
            case kHelp:
                m_result.options.action = ExportOptions::Action::help;
                return false;
            default:
                m_result.options.action = ExportOptions::Action::version;
                return false;
        }
    }

    void Operand(const std::string& argument) override {
        m_result.options.inputs.push_back(argument);
    }

    void Fail(Problem problem, std::string_view shown) override {
        for (const auto& [kind, text] : kProblems) {
            if (kind == problem) {
                m_result.error = LoadExportText(text, shown);
            }
        }
    }

  private:
    void Finish() {
        const ExportOptions& options = m_result.options;
        if (options.inputs.empty()) {
            m_result.error = LoadExportText(ExportText::noInputs);
        } else if (options.text && (options.outputFolder || options.force)) {
            m_result.error = LoadExportText(ExportText::textWithOutputOptions);
        } else if (options.text && options.inputs.size() != 1) {
            m_result.error = LoadExportText(ExportText::textInputCount);
        }
    }

    ParsedOptions m_result;
};

}  // namespace

ParsedOptions ParseExportOptions(std::span<const std::string> args) {
    return Parser().Run(args);
}
