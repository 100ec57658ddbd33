#include "ToolArguments.h"

#include <array>
#include <utility>

#include "tools/ToolText.h"

namespace {

using Problem = ToolArgumentProblem;

// A missing value is the tool's to name, as it knows what the value is.
constexpr std::array<std::pair<Problem, std::string_view>, 2> kProblemTexts{{
    {Problem::unknownOption, "不明なオプションです: %1"},
    {Problem::unexpectedValue, "オプション %1 には値を指定できません。"},
}};

}  // namespace

std::string ToolProblemText(Problem problem, std::string_view shown,
                            std::string_view missingValue) {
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
