/*
 * Fetches texts from whichever lookup is installed at the moment of the call, then cuts them at
 * newlines or fills in their markers. Prompt and Tooltip return copies, while PromptOf and
 * TooltipOf return views that live only as long as the caller's text.
 */
#include "ResourceStrings.h"

#include <cstddef>

#include "ResourceLookup.h"

namespace fw {

namespace {

// Counts parts from 0: in "Open\nOpen a file\nx", index 1 gives "Open a file".
std::string_view Part(std::string_view text, std::size_t index) {
    for (std::size_t i = 0; i < index; ++i) {
        const auto newline = text.find('\n');
        if (newline == std::string_view::npos) {
            return {};
        }
        text.remove_prefix(newline + 1);
    }
    return text.substr(0, text.find('\n'));
}

}  // namespace

std::string_view LoadString(unsigned id) {
    return GetResources().LoadString(id);
}

std::string Prompt(unsigned id) {
    return std::string(PromptOf(LoadString(id)));
}

std::string Tooltip(unsigned id) {
    return std::string(TooltipOf(LoadString(id)));
}

std::string_view PromptOf(std::string_view text) {
    return Part(text, 0);
}

std::string_view TooltipOf(std::string_view text) {
    return Part(text, 1);
}

std::string FormatString1(std::string_view text, std::string_view argument) {
    std::string result;
    result.reserve(text.size() + argument.size());
    for (;;) {
        const auto marker = text.find("%1");
        result += text.substr(0, marker);
        if (marker == std::string_view::npos) {
            return result;
        }
        // The scan resumes behind the marker, so a "%1" inside the argument is not replaced again.
        result += argument;
        text.remove_prefix(marker + 2);
    }
}

}  // namespace fw
