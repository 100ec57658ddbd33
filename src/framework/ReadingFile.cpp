#include "ReadingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "FileException.h"

namespace fw {

namespace {

// Only regular files are documents. Anything else is refused like a file the user may not
// read; a folder says so in its error code.
int NotRegularError(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : EACCES;
}

}  // namespace

ReadingFile::ReadingFile(std::string path) : m_path(std::move(path)) {
    if (m_path.empty()) {
        Fail(ENOENT);
    }
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        const int openError = errno;
        // A socket cannot be opened at all (ENXIO); report it as what it is, not a file.
        struct stat st {};
        if (::stat(m_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            Fail(NotRegularError(st.st_mode));
        }
        Fail(openError);
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        const int statError = errno;
        ReadingFile::Abort();
        Fail(statError);
    }
    if (!S_ISREG(st.st_mode)) {
        ReadingFile::Abort();
        Fail(NotRegularError(st.st_mode));
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
    int locked = 0;
    do {
        locked = ::flock(m_fd, LOCK_SH | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    // Any other refusal (ENOLCK, EOPNOTSUPP, EINVAL) comes from a file system without
    // advisory locks: the file is read without one.
    if (locked != 0 && errno == EWOULDBLOCK) {
        ReadingFile::Abort();
        Fail(EWOULDBLOCK);
    }
}

ReadingFile::~ReadingFile() {
    ReadingFile::Abort();
}

void ReadingFile::Fail(int osError) const {
    throw FileException::FromErrno(osError, m_path, true);
}

std::size_t ReadingFile::Read(void* buffer, std::size_t count) {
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

void ReadingFile::Write(const void* /*buffer*/, std::size_t /*count*/) {
    Fail(EACCES);
}

std::uint64_t ReadingFile::GetLength() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        Fail(errno);
    }
    return static_cast<std::uint64_t>(st.st_size);
}

void ReadingFile::Close() {
    Abort();
}

void ReadingFile::Abort() noexcept {
    if (m_fd < 0) {
        return;
    }
    // Unlocked explicitly: a forked child may share the open file description, and the
    // lock would otherwise last as long as its copy of the descriptor.
    ::flock(m_fd, LOCK_UN);
    ::close(std::exchange(m_fd, -1));
}

}  // namespace fw
