#include "ExecutableSearch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "FileText.h"

namespace desktop {
namespace {

// What the C library searches where PATH is not set.
std::string DefaultSearchPath() {
    const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::string path(size, '\0');
    ::confstr(_CS_PATH, path.data(), path.size());
    path.resize(size - 1);
    return path;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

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
    const std::string path = searchPath != nullptr ? std::string(searchPath) : DefaultSearchPath();
    std::optional<std::string> found;
    ForEachPart(path, ':', [&](std::string_view folder) {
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
