#include "PathName.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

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

// The steps of `path` that name something: neither empty (a repeated or final separator)
// nor "." (which stays where it is, and only fails where the next step would fail too).
std::vector<std::string_view> Steps(std::string_view path) {
    std::vector<std::string_view> steps;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, end - start);
        if (!step.empty() && step != ".") {
            steps.push_back(step);
        }
        start = end + 1;
    }
    return steps;
}

// Whether the last step of `path` asks for a folder: a final separator, "." or "..". The
// made path keeps a final separator then, which the kernel also reads as "a folder".
bool EndsAsFolder(std::string_view path) {
    const std::string_view last = path.substr(path.find_last_of('/') + 1);
    return last.empty() || last == "." || last == "..";
}

// The kernel's full path of the folder that the link `path` leads to; nothing when it
// leads nowhere or to no folder.
std::optional<std::string> LinkedFolder(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    struct stat st {};
    if (!real || ::stat(real.get(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return std::nullopt;
    }
    return std::string(real.get());
}

// Takes `folder` (absolute, without a final separator; empty for the root) one step up, as
// the kernel's ".." does there. False, `folder` unchanged, where the kernel would fail.
bool StepUp(std::string& folder) {
    // The root's ".." is the root.
    if (folder.empty()) {
        return true;
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        return false;
    }
    if (S_ISLNK(st.st_mode)) {
        std::optional<std::string> target = LinkedFolder(folder);
        if (!target) {
            return false;
        }
        folder = *target == "/" ? std::string() : std::move(*target);
    } else if (!S_ISDIR(st.st_mode)) {
        return false;
    }
    folder.erase(folder.find_last_of('/'));
    return true;
}

// `absolute` with its steps taken as the kernel takes them; see MakeAbsolutePath.
std::string KernelPath(const std::string& absolute) {
    const std::vector<std::string_view> steps = Steps(absolute);
    std::string made;
    for (std::size_t n = 0; n < steps.size(); ++n) {
        if (steps[n] == ".." && !StepUp(made)) {
            // The kernel stops here: the rest is kept so that the path fails as it would.
            for (; n < steps.size(); ++n) {
                made.append("/").append(steps[n]);
            }
            break;
        }
        if (steps[n] != "..") {
            made.append("/").append(steps[n]);
        }
    }
    if (made.empty() || EndsAsFolder(absolute)) {
        made += '/';
    }
    return made;
}

}  // namespace

std::optional<std::string> MakeAbsolutePath(const std::string& path) {
    // An absolute path needs no current folder; it may be gone.
    const bool relative = !path.empty() && path.front() != '/';
    return MakeAbsolutePathFrom(relative ? CurrentFolder() : std::string(), path);
}

std::optional<std::string> MakeAbsolutePathFrom(const std::string& currentFolder,
                                                const std::string& path) {
    const bool relative = !path.empty() && path.front() != '/';
    if (path.empty() || (relative && currentFolder.empty())) {
        return std::nullopt;
    }
    return KernelPath(relative ? currentFolder + '/' + path : path);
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
