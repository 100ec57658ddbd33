#include "TargetFolder.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace fw {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

// `path` split at its last '/': the folder ("." for none, "/" for the root) and the name.
std::pair<std::string, std::string> Split(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

TargetFolder::Handle::~Handle() {
    ::close(fd);
}

std::shared_ptr<const TargetFolder::Handle> TargetFolder::Share(int fd) {
    using Id = std::pair<dev_t, ino_t>;
    static std::mutex mutex;
    static std::map<Id, std::weak_ptr<const Handle>> open;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return std::shared_ptr<const Handle>(new Handle(fd));
    }
    const std::lock_guard lock(mutex);
    std::weak_ptr<const Handle>& entry = open[Id(st.st_dev, st.st_ino)];
    if (auto shared = entry.lock()) {
        ::close(fd);
        return shared;
    }
    auto handle = std::shared_ptr<const Handle>(new Handle(fd));
    entry = handle;
    std::erase_if(open, [](const auto& known) { return known.second.expired(); });
    return handle;
}

int TargetFolder::Open(const std::string& path, bool followLink) {
    auto [folder, name] = Split(path);
    m_fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        return errno;
    }
    m_name = std::move(name);
    int error = 0;
    for (int links = 0; followLink && error == 0 && FollowLink(error); ++links) {
        if (links == kMostLinks) {
            error = ELOOP;
        }
    }
    if (error == 0 && (m_name.empty() || m_name == "." || m_name == "..")) {
        error = EISDIR;  // the path names a folder, never a file to write
    }
    m_handle = Share(std::exchange(m_fd, -1));
    return error;
}

bool TargetFolder::FollowLink(int& error) {
    std::array<char, PATH_MAX> text{};
    const ssize_t n = ::readlinkat(m_fd, m_name.c_str(), text.data(), text.size());
    if (n < 0) {
        // No link (EINVAL), or nothing there yet (ENOENT): the name is the file's.
        error = errno == EINVAL || errno == ENOENT ? 0 : errno;
        return false;
    }
    if (static_cast<std::size_t>(n) == text.size()) {
        error = ENAMETOOLONG;
        return false;
    }
    auto [folder, name] = Split(std::string(text.data(), static_cast<std::size_t>(n)));
    error = MoveTo(folder, std::move(name));
    return error == 0;
}

int TargetFolder::MoveTo(const std::string& folder, std::string name) {
    // An absolute folder ignores the descriptor it is opened from.
    const int fd = ::openat(m_fd, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    ::close(std::exchange(m_fd, fd));
    m_name = std::move(name);
    return 0;
}

void TargetFolder::Sync() const noexcept {
    const int fd = ::openat(Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace fw
