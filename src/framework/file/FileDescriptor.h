#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fw {

// The steps on open descriptors that reading and writing a document share. Errors come
// back as errno values; the file classes turn them into FileException.

// The error for a file that is no regular file: EISDIR for a folder, EACCES for anything
// else (FIFO, socket, device), which is refused like a file the user may not use.
int NotRegularError(mode_t mode);

// Reads the open file's status into `st`: the fstat error, NotRegularError for a file that
// is no regular file, else 0.
int RegularFileError(int fd, struct stat& st);

// Why the file `name` in the folder open at `folderFd`, with status `st`, may not be
// written: EACCES when it has no write permission bit at all (read-only, for the privileged
// user too), the access check's error when this user may not write it; 0 when it may be.
int WriteRefusal(const struct stat& st, int folderFd, const char* name);

// Makes reads and writes on a descriptor opened with O_NONBLOCK wait again. For a descriptor
// opened without O_APPEND, O_ASYNC, O_DIRECT and O_NOATIME: its status flags are set to none.
void ClearNonBlocking(int fd);

// Takes the advisory lock `operation` (LOCK_SH or LOCK_EX) without waiting. EWOULDBLOCK
// when another holder keeps a conflicting lock; 0 when taken, and also when the file
// system keeps no advisory locks (ENOLCK, EOPNOTSUPP, EINVAL), which leaves the file
// unlocked rather than unusable.
int TryLock(int fd, int operation);

// Releases the lock explicitly, then closes: a forked child may share the open file
// description, and the lock would otherwise last as long as its copy of the descriptor.
void UnlockAndClose(int fd) noexcept;

// read() that retries when interrupted: the count read (0 at the end), or -1 with errno.
ssize_t ReadRetrying(int fd, void* buffer, std::size_t count);

// Writes all `count` bytes, retrying when interrupted: 0, or the errno value of the write
// that failed (ENOSPC for one that wrote nothing).
int WriteRetrying(int fd, const void* buffer, std::size_t count);

// The file's length in `length`; an errno value on failure, else 0.
int LengthOf(int fd, std::uint64_t& length);

// The read and the length of an open file as File::Read and File::GetLength give them, for
// every file class on a descriptor: a failure raises FileException naming `path`, a file
// being read (`reading`) or written.
std::size_t ReadOrRaise(int fd, void* buffer, std::size_t count, const std::string& path,
                        bool reading);
std::uint64_t LengthOrRaise(int fd, const std::string& path, bool reading);

}  // namespace fw
