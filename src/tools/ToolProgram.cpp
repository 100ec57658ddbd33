#include "ToolProgram.h"

#include <array>
#include <utility>

#include "framework/ResourceLookup.h"
#include "res/ProgramResources.h"
#include "tools/ToolText.h"

namespace toolprogram {

namespace {

enum CoreOptionId : int { kHelp = -1, kVersion = -2 };

constexpr std::array kCoreOptions{
    ToolOption{'h', "help", false, kHelp},
    ToolOption{'\0', "version", false, kVersion},
};

constexpr std::array<std::pair<int, ToolAction>, 2> kCoreActions{{
    {kHelp, ToolAction::help},
    {kVersion, ToolAction::version},
}};

using Problem = ToolArgumentHandler::Problem;

// A missing value is the tool's to name, as it knows what the value is.
constexpr std::array<std::pair<Problem, std::string_view>, 2> kProblemTexts{{
    {Problem::unknownOption, "不明なオプションです: %1"},
    {Problem::unexpectedValue, "オプション %1 には値を指定できません。"},
}};

}  // namespace

std::vector<ToolOption> WalkedOptions(std::vector<ToolOption> own) {
    own.insert(own.end(), kCoreOptions.begin(), kCoreOptions.end());
    return own;
}

ToolAction CoreAction(int id) {
    for (const auto& [optionId, action] : kCoreActions) {
        if (optionId == id) {
            return action;
        }
    }
    return ToolAction::run;
}

std::string ProblemText(Problem problem, std::string_view shown, std::string_view missingValue) {
    if (problem == Problem::missingValue) {
        return FormatToolText(missingValue, shown);
    }
    for (const auto& [kind, text] : kProblemTexts) {
        if (kind == problem) {
            return FormatToolText(text, shown);
        }
    }
    return {};
}

std::optional<int> Answer(const ToolConsole& console, const std::string& error, ToolAction action,
                          std::string_view usage) {
    if (!error.empty()) {
        return console.UsageError(error);
    }
    switch (action) {
        case ToolAction::help:
            return console.Help(usage);
        case ToolAction::version:
            return console.Version();
        case ToolAction::run:
            break;
    }
    return std::nullopt;
}

}  // namespace toolprogram

std::vector<std::string> StartToolProgram(int argc, char** argv) {
    // The framework's failure texts (a map that does not load or save) are the program's.
    fw::InstallResources(&res::ProgramResources());
    return {argv + 1, argv + argc};
}
