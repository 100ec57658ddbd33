#pragma once

#include <string>
#include <string_view>

namespace fw {

// The texts of the installed resources (GetResources), and the parts a text is made of.

// The text of string `id`; empty when there is none.
std::string_view LoadString(unsigned id);

// A command's string holds its status prompt, then after a "\n" its tooltip (up to a
// further "\n"). An id without a string has an empty prompt and no tooltip.
std::string Prompt(unsigned id);
std::string Tooltip(unsigned id);
std::string_view PromptOf(std::string_view text);
std::string_view TooltipOf(std::string_view text);

// Replaces every "%1" in `text` with `argument`.
std::string FormatString1(std::string_view text, std::string_view argument);

}  // namespace fw
