/*
 * Tries the folders of a search path in order, joins the name to each and returns the first path
 * that names an executable regular file.
 */
#include "ExecutableSearch.h"

#include <paths.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "FileText.h"

namespace desktop {
namespace {

// Where PATH is not set, Qt's lookup searched the C library's default path.
constexpr const char* kDefaultSearchPath = _PATH_DEFPATH;

// A folder that may be searched also passes access with X_OK, so the test for a regular file is
// needed beside it.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Empty when the current folder cannot be determined; the caller then skips that part of the path.
std::string Absolute(std::string_view folder) {
    if (folder.starts_with('/')) {
        return std::string(folder);
    }
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::string() : (current / folder).string();
}

}  // namespace

std::optional<std::string> FindExecutable(std::string_view name, const char* searchPath) {
    const std::string path = searchPath != nullptr ? searchPath : kDefaultSearchPath;
    std::optional<std::string> found;
    ForEachPart(path, ':', [&](std::string_view folder) {
        // ForEachPart cannot be stopped early, so once a file is found the remaining folders are
        // passed over here.
        if (found || folder.empty()) {
            return;
        }
        const std::string absolute = Absolute(folder);
        if (absolute.empty()) {
            return;
        }
        std::string candidate = absolute.ends_with('/') ? absolute : absolute + '/';
        candidate.append(name);
        if (IsExecutableFile(candidate)) {
            found = std::move(candidate);
        }
    });
    return found;
}

}  // namespace desktop
