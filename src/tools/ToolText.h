#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "framework/ResourceStrings.h"
#include "tools/DiagnosticName.h"

// `text` with every "%1" replaced by `argument`, shown as a name in a diagnostic is
// (DiagnosticName).
inline std::string FormatToolText(std::string_view text, std::string_view argument) {
    return fw::FormatString1(text, DiagnosticName(argument));
}

// A tool's own texts, in the order of its enumeration `Id`, whose last member `count` names
// none.
template <class Id>
using ToolTexts = std::array<std::string_view, static_cast<std::size_t>(Id::count)>;

// Whether every id of `texts` has a text: a table that is short of the enumeration has not.
template <class Id>
constexpr bool IsComplete(const ToolTexts<Id>& texts) {
    return std::none_of(texts.begin(), texts.end(),
                        [](std::string_view text) { return text.empty(); });
}

// The text of `id` in `texts`, formatted as above.
template <class Id>
std::string LoadToolText(const ToolTexts<Id>& texts, Id id, std::string_view argument) {
    return FormatToolText(texts.at(static_cast<std::size_t>(id)), argument);
}
