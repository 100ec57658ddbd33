#pragma once

#include <string>
#include <string_view>

namespace fw {
class FileException;
}

// How the tools' messages show a file name (or any argument of the user's): as it is,
// unless it holds a control character (C0, DEL or C1) or a byte that is no part of UTF-8.
// Such a name is shown as the shell quotes it, $'...' with those bytes escaped, so that each
// message stays one line, no name can pose as a line of the tool's own, and none sends
// controls to the terminal. The name can be pasted back into a shell as it is shown.
std::string DiagnosticName(std::string_view name);

// The file-error text of `failure` with its file (`path` when it names none) shown as above.
std::string FileFailureText(const fw::FileException& failure, const std::string& path);
