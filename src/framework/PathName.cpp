#include "PathName.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace fw {

namespace {

// The kernel's own limit on links followed while resolving one path.
constexpr int kMaxLinkDepth = 40;

bool IsSymbolicLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string Normalised(const std::string& path) {
    return MakeAbsolutePath(path).value_or(path);
}

}  // namespace

std::optional<std::string> MakeAbsolutePath(const std::string& path) {
    // An absolute path needs no current folder; it may be gone.
    const bool relative = std::filesystem::path(path).is_relative();
    return MakeAbsolutePathFrom(relative ? CurrentFolder() : std::string(), path);
}

std::optional<std::string> MakeAbsolutePathFrom(const std::string& currentFolder,
                                                const std::string& path) {
    const std::filesystem::path given(path);
    if (path.empty() || (given.is_relative() && currentFolder.empty())) {
        return std::nullopt;
    }
    const std::filesystem::path absolute =
        given.is_absolute() ? given : std::filesystem::path(currentFolder) / given;
    return absolute.lexically_normal().string();
}

std::string ResolveLinks(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < kMaxLinkDepth && IsSymbolicLink(current); ++depth) {
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(current, error);
        if (error || link.empty()) {
            break;
        }
        // A relative link is relative to the folder that holds the link, not to ours.
        current = link.is_absolute() ? link.string() : FolderOf(current) + '/' + link.string();
    }
    return Normalised(current);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    const auto end = path.find_last_not_of('/', slash);
    if (end == std::string::npos) {
        return "/";
    }
    return path.substr(0, end + 1);
}

std::string CurrentFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    if (::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0) {
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    }
    const auto absoluteFirst = MakeAbsolutePath(first);
    const auto absoluteSecond = MakeAbsolutePath(second);
    return absoluteFirst && absoluteSecond && *absoluteFirst == *absoluteSecond;
}

}  // namespace fw
