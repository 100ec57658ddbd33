#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <random>
#include <string>

namespace fw {

// How many names a temporary file tries before giving up: each is taken only if free.
inline constexpr int kTemporaryNameAttempts = 100;

// The name of a temporary file in a target's folder, marked with the process that holds it:
// ".tarnwell-" M "-" B "-" N "-" P "-" R ".tmp", with M and B the first 16 digits of the
// machine's and of the boot's identity, N the process's PID namespace (its inode number), P
// its process id in 10 digits and R eight random letters and digits from `source`. Only a
// process of that machine, boot, namespace and id can have made it.
std::string TemporaryName(std::random_device& source);

// Writes the calling process's id into `name`, made by TemporaryName, in place: for a child
// that takes the name over. Makes no allocation and no call but getpid.
void MarkWithOwnProcess(std::string& name) noexcept;

// Whether `name` in a folder, a file with status `st`, is a temporary name that a process
// left that is gone: made in this boot by a process of this namespace that no longer exists,
// or made on this machine in an earlier boot and unchanged since it began. A name that does
// not carry the marks (an older one, or another machine's) is never taken for stale.
bool IsStaleTemporaryName(const std::string& name, const struct stat& st);

// Removes from the folder open at `folderFd` every regular file whose name is a stale
// temporary name. A folder that cannot be read is left as it is.
void RemoveStaleTemporaryNames(int folderFd) noexcept;

}  // namespace fw
