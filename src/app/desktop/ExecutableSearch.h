#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// The executable that `name` (a file name alone, no "/") names on the search path
// `searchPath` (PATH's value; null where PATH is not set, which searches the C library's
// default path, "/usr/bin:/bin" with glibc): the first folder of the path that holds a
// regular file of that name, links followed, which this process may execute. Folders are
// taken as Qt's executable lookup takes them: an empty one is skipped (it is not the current
// folder, as the shell would have it), a relative one lies in the current folder. The path
// found is the folder and the name as they stand (no "." or ".." is taken away: the kernel
// decides what they mean). None when no folder holds it.
std::optional<std::string> FindExecutable(std::string_view name, const char* searchPath);

}  // namespace desktop
