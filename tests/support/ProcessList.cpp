/*
 * Finds processes by walking the numbered folders of /proc. Both searches read through
 * ReadProcFile and skip a process whose files cannot be read. The walk is no snapshot: processes
 * may start or end while it runs, so a result can be out of date once returned.
 */
#include "ProcessList.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

bool IsNumber(const std::string& name) {
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::optional<std::string> ReadProcFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    return ReadProcFile(fd);
}

std::optional<std::string> ReadProcFile(int fd) {
    std::string text;
    std::array<char, 4096> buffer{};
    ssize_t n = 0;
    // A read interrupted by a signal appends nothing and is tried again. An error leaves n below
    // 0, which drops the text read so far; an empty file gives an empty string, not nullopt.
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0 || (n < 0 && errno == EINTR)) {
        text.append(buffer.data(), static_cast<std::size_t>(n > 0 ? n : 0));
    }
    ::close(fd);
    return n == 0 ? std::optional(std::move(text)) : std::nullopt;
}

std::vector<pid_t> Processes(
    const std::function<bool(const fs::path& exe, const std::string& cmdline)>& match) {
    std::vector<pid_t> found;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!IsNumber(name)) {
            continue;
        }
        std::error_code gone;
        const fs::path exe = fs::read_symlink(it->path() / "exe", gone);
        const std::optional<std::string> cmdline = ReadProcFile(it->path() / "cmdline");
        // The exe link is unreadable for kernel threads and ended processes, so `match` never sees
        // them.
        if (!gone && cmdline && match(exe, *cmdline)) {
            found.push_back(std::stoi(name));
        }
    }
    return found;
}

std::vector<pid_t> ChildrenOfThisProcess() {
    // Not /proc/self/task/*/children: kernels built without it are common.
    const pid_t self = ::getpid();
    std::vector<pid_t> children;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        if (!IsNumber(it->path().filename().string())) {
            continue;
        }
        // "pid (name) state parent ...": the name may hold blanks and parentheses.
        const std::string stat = ReadProcFile(it->path() / "stat").value_or("");
        // In "42 (a) b) S 17 ..." the last parenthesis follows b, so the rest gives state S and
        // parent 17. An unreadable stat gives an empty stream, and the extraction fails.
        const std::size_t close = stat.rfind(')');
        std::istringstream rest(close == std::string::npos ? "" : stat.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent && parent == self) {
            children.push_back(std::stoi(it->path().filename().string()));
        }
    }
    return children;
}

}  // namespace testsupport
