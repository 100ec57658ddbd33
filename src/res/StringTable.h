#pragma once

#include <span>
#include <string>
#include <string_view>

#include "ResourceTypes.h"
#include "framework/ResourceStrings.h"

namespace res {

// Every text of the program, by id.
std::span<const StringResource> StringTable();

// The text of `id`; empty when the table has no such string.
std::string_view LoadString(unsigned id);

// A command's string holds its status prompt, then after a "\n" its tooltip (up to a
// further "\n"). An id without a string has an empty prompt and no tooltip.
std::string Prompt(unsigned id);
std::string Tooltip(unsigned id);

// Replaces every "%1" in `text` with `argument`.
using fw::FormatString1;

}  // namespace res
