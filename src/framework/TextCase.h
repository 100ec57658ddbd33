#pragma once

#include <string_view>

namespace fw {

// Comparisons that ignore the case of the ASCII letters only: switches, extensions and
// globs are ASCII, and the user's locale must not change what matches (a Turkish locale
// has no lower-case partner for "I" in a single byte).
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Whether `text` ends with a non-empty `ending`, ignoring case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending);

}  // namespace fw
