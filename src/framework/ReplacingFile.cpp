#include "ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <random>
#include <utility>

#include "FileException.h"

namespace fw {

namespace {

constexpr int kMaxLinkDepth = 40;
constexpr int kTemporaryNameAttempts = 100;

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Follows symbolic links, dangling ones too, so that the file they lead to is replaced
// and not the link itself.
std::string FollowLinks(std::string path) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::array<char, 4096> buffer{};
        const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) {
            return path;
        }
        std::string link(buffer.data(), static_cast<std::size_t>(n));
        if (link.front() != '/') {
            link.insert(0, FolderOf(path) + '/');
        }
        path = std::move(link);
    }
    return path;
}

std::string RandomSuffix() {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937_64 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix(10, '0');
    for (char& c : suffix) {
        c = kAlphabet[pick(engine)];
    }
    return suffix;
}

void CloseQuietly(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

}  // namespace

ReplacingFile::ReplacingFile(std::string targetPath)
    : m_path(std::move(targetPath)), m_target(FollowLinks(m_path)) {
    if (m_path.empty()) {
        Fail(ENOENT);
    }
    struct stat st {};
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        Fail(errno);
    }
    if (exists) {
        if (S_ISDIR(st.st_mode)) {
            Fail(EISDIR);
        }
        if (!S_ISREG(st.st_mode)) {
            Fail(EINVAL);
        }
        // Renaming would replace a file that the user may not write; refuse as opening it would.
        if (::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0) {
            Fail(errno);
        }
    }
    OpenTemporary(FolderOf(m_target));
    if (m_fd < 0) {
        OpenDirect();
        return;
    }
    if (exists) {
        // A replacement keeps the target's owner where allowed (only a privileged writer
        // may give a file away), then its permissions, which a change of owner would clear
        // of set-id bits.
        if (::fchown(m_fd, st.st_uid, st.st_gid) != 0 &&
            ::fchown(m_fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // Neither could be kept: the file stays the writer's own.
        }
        ::fchmod(m_fd, st.st_mode & 07777);
    }
}

ReplacingFile::~ReplacingFile() {
    if (!m_committed) {
        Abort();
    }
}

void ReplacingFile::Fail(int osError) const {
    throw FileException::FromErrno(osError, m_path, false);
}

void ReplacingFile::OpenTemporary(const std::string& folder) {
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string name = folder + "/.tarnwell-" + RandomSuffix() + ".tmp";
        m_fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_tempPath = std::move(name);
            return;
        }
        if (errno == EACCES || errno == EPERM) {
            return;  // the folder takes no new file: the caller writes the target directly
        }
        if (errno != EEXIST) {
            Fail(errno);
        }
    }
    Fail(EEXIST);
}

void ReplacingFile::OpenDirect() {
    // Non-blocking, so that a special file that took the target's place meanwhile cannot
    // stall the program; its type is checked once it is open.
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (m_fd < 0) {
        Fail(errno);
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        CloseQuietly(std::exchange(m_fd, -1));
        Fail(EINVAL);
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
}

std::size_t ReplacingFile::Read(void* buffer, std::size_t count) {
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, count);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            Fail(errno);
        }
    }
}

void ReplacingFile::Write(const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        const ssize_t n = ::write(m_fd, bytes, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            Fail(n < 0 ? errno : ENOSPC);
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
}

std::uint64_t ReplacingFile::GetLength() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        Fail(errno);
    }
    return static_cast<std::uint64_t>(st.st_size);
}

void ReplacingFile::Commit() {
    if (::fsync(m_fd) != 0) {
        Fail(errno);
    }
    // close() reports late write errors of some file systems; the descriptor is gone either way.
    if (::close(std::exchange(m_fd, -1)) != 0) {
        Fail(errno);
    }
    if (!m_tempPath.empty()) {
        if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
            Fail(errno);
        }
        // The new name reaches the disk with its folder. The content is in place already,
        // so a folder that cannot be synced (some file systems refuse) is no failure.
        const int folder = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
    }
    m_committed = true;
}

void ReplacingFile::Abort() noexcept {
    CloseQuietly(std::exchange(m_fd, -1));
    if (!m_committed && !m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
    }
}

}  // namespace fw
