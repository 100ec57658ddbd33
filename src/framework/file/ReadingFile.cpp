/*
 * Opens a file for reading and holds its descriptor and shared lock until released. The
 * constructor opens, checks the type, restores blocking reads and then locks; Read and GetLength
 * work on that descriptor. Close and the destructor both release through Abort.
 */
#include "ReadingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "FileDescriptor.h"
#include "framework/FileException.h"

namespace fw {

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
    if (const int error = RegularFileError(m_fd, st)) {
        // No destructor runs for a constructor that throws, so the descriptor is released here
        // first.
        ReadingFile::Abort();
        Fail(error);
    }
    ClearNonBlocking(m_fd);
    if (const int lockError = TryLock(m_fd, LOCK_SH)) {
        ReadingFile::Abort();
        Fail(lockError);
    }
}

ReadingFile::~ReadingFile() {
    ReadingFile::Abort();
}

void ReadingFile::Fail(int osError) const {
    throw FileException::FromErrno(osError, m_path, true);
}

std::size_t ReadingFile::Read(void* buffer, std::size_t count) {
    return ReadOrRaise(m_fd, buffer, count, m_path, true);
}

void ReadingFile::Write(const void* /*buffer*/, std::size_t /*count*/) {
    Fail(EACCES);
}

std::uint64_t ReadingFile::GetLength() const {
    return LengthOrRaise(m_fd, m_path, true);
}

void ReadingFile::Close() {
    Abort();
}

void ReadingFile::Abort() noexcept {
    // The member is -1 before the release starts, so a second call, such as the destructor's after
    // Close, does nothing.
    UnlockAndClose(std::exchange(m_fd, -1));
}

}  // namespace fw
