#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The whole content of a file under /proc; nothing when it cannot be read to its end. A
// process's files there fail with ESRCH or ENOENT once it has ended, at any moment of the
// reading: that is no error of the caller's, only a process gone.
std::optional<std::string> ReadProcFile(const std::filesystem::path& path);
// ReadProcFile of a file open already as `fd`, which it closes.
std::optional<std::string> ReadProcFile(int fd);

// The processes, this one's children or not, for which `match` holds, given the program they
// run and their arguments, each ended by a NUL character. A process that ends while it is
// looked at is left out.
std::vector<pid_t> Processes(
    const std::function<bool(const std::filesystem::path& exe, const std::string& cmdline)>& match);

// The children of this process, of every one of its threads, waited for or not (ended
// ones among them).
std::vector<pid_t> ChildrenOfThisProcess();

}  // namespace testsupport
