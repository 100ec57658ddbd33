#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

// The text of the desktop's key files (desktop and thumbnailer entries).
namespace desktop {

// Well-formed UTF-8: no overlong form, no surrogate, nothing beyond U+10FFFF, no sequence
// cut short.
bool IsUtf8(std::string_view text);

// Text a key file can hold as it stands: UTF-8 without control characters.
bool IsPlainText(std::string_view text);

// A key file's string value: a backslash is doubled, a leading blank written "\s".
std::string KeyFileString(std::string_view value);

// A key file of one group; a key whose value is empty is left out.
using Key = std::pair<std::string_view, std::string>;
std::string KeyFile(std::string_view group, std::span<const Key> keys);

}  // namespace desktop
