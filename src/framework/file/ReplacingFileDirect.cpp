#include "ReplacingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "FileDescriptor.h"

namespace fw {

namespace {

// Claims the disk space for the first `length` bytes of the file without changing a byte of
// it. Where the file system claims no space in advance, the part of `content` beyond the
// file's end is written first, which changes nothing that the file held, and synced, so
// that a full disk shows before any old byte is overwritten; the file is cut back to its
// old length when that fails. What lies within the old length has its blocks already.
int ReserveSpace(int fd, const std::vector<unsigned char>& content) {
    const auto length = static_cast<off_t>(content.size());
    if (length == 0) {
        return 0;
    }
    int result = 0;
    while ((result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
        return errno;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return errno;
    }
    if (st.st_size >= length) {
        return 0;
    }
    if (::lseek(fd, st.st_size, SEEK_SET) < 0) {
        return errno;
    }
    int error = WriteRetrying(fd, content.data() + st.st_size,
                              static_cast<std::size_t>(length - st.st_size));
    if (error == 0 && ::fdatasync(fd) != 0) {
        error = errno;
    }
    if (error != 0 && ::ftruncate(fd, st.st_size) != 0) {
        // The tail stays; the old bytes before it are whole all the same.
    }
    return error;
}

}  // namespace

void ReplacingFile::OpenDirect() {
    // Non-blocking, so that a special file that took the target's place meanwhile cannot
    // stall the program; not truncated before its type is checked and it is locked.
    m_fd = ::openat(m_folder.Fd(), m_folder.Name().c_str(),
                    O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (m_fd < 0) {
        Fail(errno);
    }
    struct stat st {};
    if (const int error = RegularFileError(m_fd, st)) {
        Fail(error);
    }
    ClearNonBlocking(m_fd);
    // The lock passes from the descriptor that checked the target to this one: two open
    // descriptions of one file conflict even within one process. Whoever takes it in
    // between makes this a sharing violation before anything is truncated.
    UnlockAndClose(std::exchange(m_lockFd, -1));
    if (const int lockError = TryLock(m_fd, LOCK_EX)) {
        Fail(lockError);
    }
}

void ReplacingFile::CreateDirect() {
    m_fd = ::openat(m_folder.Fd(), m_folder.Name().c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (m_fd < 0) {
        Fail(errno);
    }
    if (const int lockError = TryLock(m_fd, LOCK_EX)) {
        Fail(lockError);
    }
}

void ReplacingFile::WriteDirectly() {
    if (const int error = ReserveSpace(m_fd, m_direct)) {
        Fail(error);
    }
    if (::lseek(m_fd, 0, SEEK_SET) < 0) {
        Fail(errno);
    }
    m_targetChanged = true;
    if (const int error = WriteRetrying(m_fd, m_direct.data(), m_direct.size())) {
        Fail(error);
    }
    if (::ftruncate(m_fd, static_cast<off_t>(m_direct.size())) != 0) {
        Fail(errno);
    }
}

}  // namespace fw
