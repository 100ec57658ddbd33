/*
 * Wraps POSIX calls on open descriptors so that callers get a plain result instead of handling
 * interrupted or partial calls themselves. The helpers keep no state between calls, and the
 * descriptor stays the caller's until UnlockAndClose takes it. Only ReadOrRaise and LengthOrRaise
 * turn an errno value, from ReadRetrying or LengthOf, into a FileException.
 */
#include "FileDescriptor.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "framework/FileException.h"

namespace fw {

int NotRegularError(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : EACCES;
}

int RegularFileError(int fd, struct stat& st) {
    if (::fstat(fd, &st) != 0) {
        return errno;
    }
    return S_ISREG(st.st_mode) ? 0 : NotRegularError(st.st_mode);
}

int WriteRefusal(const struct stat& st, int folderFd, const char* name) {
    // Tested before the access check, because that check lets the privileged user through: mode
    // 0444 has none of the three write bits and gives EACCES even for root.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return EACCES;
    }
    return ::faccessat(folderFd, name, W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

void ClearNonBlocking(int fd) {
    // The only flag set that F_SETFL changes: one call instead of reading them first.
    ::fcntl(fd, F_SETFL, 0);
}

int TryLock(int fd, int operation) {
    int locked = 0;
    do {
        locked = ::flock(fd, operation | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked != 0 && errno == EWOULDBLOCK ? EWOULDBLOCK : 0;
}

void UnlockAndClose(int fd) noexcept {
    if (fd >= 0) {
        ::flock(fd, LOCK_UN);
        ::close(fd);
    }
}

ssize_t ReadRetrying(int fd, void* buffer, std::size_t count) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, count);
        if (n >= 0 || errno != EINTR) {
            return n;
        }
    }
}

int WriteRetrying(int fd, const void* buffer, std::size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write that takes nothing would leave count unchanged and could loop forever, so it
        // ends as an error.
        if (n <= 0) {
            return n < 0 ? errno : ENOSPC;
        }
        // A write may take fewer bytes than asked: of 10 bytes with 4 written, the next turn
        // starts at byte 4 with 6 left.
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return 0;
}

int LengthOf(int fd, std::uint64_t& length) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return errno;
    }
    length = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

std::size_t ReadOrRaise(int fd, void* buffer, std::size_t count, const std::string& path,
                        bool reading) {
    const ssize_t n = ReadRetrying(fd, buffer, count);
    if (n < 0) {
        throw FileException::FromErrno(errno, path, reading);
    }
    return static_cast<std::size_t>(n);
}

std::uint64_t LengthOrRaise(int fd, const std::string& path, bool reading) {
    std::uint64_t length = 0;
    if (const int error = LengthOf(fd, length)) {
        throw FileException::FromErrno(error, path, reading);
    }
    return length;
}

}  // namespace fw
