/*
 * Thin wrappers over descriptor calls that hand errors back as values or errno instead of
 * throwing.
 */
#include "FileDescriptor.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fw {

int NotRegularError(mode_t mode) {
    return S_ISDIR(mode) ? EISDIR : EACCES;
}

int TryLock(int fd, int operation) {
    int locked = 0;
    do {
        locked = ::flock(fd, operation | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    // Only a conflicting lock is reported; a file system without advisory locks also gives 0, so 0
    // does not prove the lock is held.
    return locked != 0 && errno == EWOULDBLOCK ? EWOULDBLOCK : 0;
}

void UnlockAndClose(int fd) noexcept {
    // A negative descriptor means nothing is open, so it is skipped.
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

int LengthOf(int fd, std::uint64_t& length) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return errno;
    }
    length = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

}  // namespace fw
