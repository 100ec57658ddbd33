#pragma once

#include <optional>
#include <string>

namespace fw {

// `path` made absolute against the current folder, with "." and ".." steps and repeated
// separators resolved in the text (links are not followed); nothing when the current
// folder cannot be read or the path is empty.
std::optional<std::string> MakeAbsolutePath(const std::string& path);

}  // namespace fw
