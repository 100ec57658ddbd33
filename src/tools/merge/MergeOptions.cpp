#include "MergeOptions.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "MergeText.h"
#include "tools/ToolArguments.h"

namespace {

enum OptionId : int { kInstall, kHelp, kVersion };

constexpr std::array kOptions{
    ToolOption{'\0', "install", false, kInstall},
    ToolOption{'h', "help", false, kHelp},
    ToolOption{'\0', "version", false, kVersion},
};

// No option takes a value, so the walk never reports a missing one.
constexpr std::array<std::pair<ToolArgumentHandler::Problem, MergeText>, 2> kProblems{{
    {ToolArgumentHandler::Problem::unknownOption, MergeText::unknownOption},
    {ToolArgumentHandler::Problem::unexpectedValue, MergeText::unexpectedValue},
}};

class Parser : public ToolArgumentHandler {
  public:
    ParsedMergeOptions Run(std::span<const std::string> args) {
        WalkToolArguments(args, kOptions, *this);
        if (m_result.error.empty()) {
            Finish();
        }
        return std::move(m_result);
    }

    bool Option(const ToolOption& option, std::string_view /*value*/,
                std::string_view /*shown*/) override {
        switch (option.id) {
            case kInstall:
                m_result.options.action = MergeOptions::Action::install;
                return true;
            case kHelp:
                m_result.options.action = MergeOptions::Action::help;
                return false;
            default:
                m_result.options.action = MergeOptions::Action::version;
                return false;
        }
    }

    void Operand(const std::string& argument) override { m_files.push_back(argument); }

    void Fail(Problem problem, std::string_view shown) override {
        for (const auto& [kind, text] : kProblems) {
            if (kind == problem) {
                m_result.error = LoadMergeText(text, shown);
            }
        }
    }

  private:
    void Finish() {
        MergeOptions& options = m_result.options;
        if (options.action == MergeOptions::Action::install) {
            if (!m_files.empty()) {
                m_result.error = LoadMergeText(MergeText::installTakesNoFile);
            }
        } else if (options.action == MergeOptions::Action::merge) {
            if (m_files.size() != 3) {
                m_result.error = LoadMergeText(MergeText::wrongFileCount);
            } else {
                options.base = m_files[0];
                options.ours = m_files[1];
                options.theirs = m_files[2];
            }
        }
    }

    std::vector<std::string> m_files;
    ParsedMergeOptions m_result;
};

}  // namespace

ParsedMergeOptions ParseMergeOptions(std::span<const std::string> args) {
    return Parser().Run(args);
}
