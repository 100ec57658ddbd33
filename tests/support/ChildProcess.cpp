/*
 * Runs a program with fork and exec and hands back its exit status and, if asked for, its output.
 * The program's path and the argument and environment arrays are made ready before the fork,
 * because the child must not allocate memory. The parent reads the pipe to its end before it
 * waits, so a child that writes a lot cannot block on a full pipe.
 */
#include "ChildProcess.h"

#include "SyscallFilter.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        std::string candidate = std::string(rest.substr(0, colon)) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    // Nothing was found. execve does no search of its own, so it takes the bare name relative to
    // the child's working folder, and the usual result is status 127.
    return name;
}

// The pointers lead into the strings themselves, so the words must outlive the result and stay
// unchanged. The null at the end is how execve finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess ChildProcess::Run(const std::vector<std::string>& argv,
                               const std::vector<std::string>& environment,
                               const std::string& folder, Output output,
                               const testsupport::SyscallFilter* filter) {
    ChildProcess result;
    if (argv.empty()) {
        return result;
    }
    const std::string program = FindProgram(argv.front());
    std::vector<std::string> words = argv;
    std::vector<std::string> variables = environment;
    const std::vector<char*> args = Pointers(words);
    const std::vector<char*> env = Pointers(variables);
    int readEnd = -1;
    int writeEnd = -1;
    if (output == Output::caught) {
        std::array<int, 2> ends{};
        if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
            return result;
        }
        readEnd = ends[0];
        writeEnd = ends[1];
    } else if ((writeEnd = ::open("/dev/null", O_WRONLY | O_CLOEXEC)) < 0) {
        return result;
    }
    // A failed fork needs no branch: with the write end closed, reading ends at once, the wait is
    // skipped and the status stays -1.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        ::dup2(writeEnd, STDOUT_FILENO);
        ::dup2(writeEnd, STDERR_FILENO);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
            ::_exit(126);
        }
        // Installed last, so that the filter cannot hinder the redirection or the change of
        // folder, only the exec and what follows.
        if (filter != nullptr && !filter->Install()) {
            ::_exit(125);
        }
        ::execve(program.c_str(), args.data(), env.data());
        ::_exit(127);
    }
    ::close(writeEnd);
    std::array<char, 4096> buffer{};
    // The end of the pipe comes only when no process holds its write end, which is why the parent
    // has closed its own copy. For discarded output readEnd is -1 and the loop is skipped.
    while (readEnd >= 0) {
        const ssize_t n = ::read(readEnd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::close(readEnd);
            break;
        }
        result.output.append(buffer.data(), static_cast<std::size_t>(n));
    }
    int status = 0;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and leaves -1.
    if (pid > 0 && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    return result;
}

ChildProcess ChildProcess::RunTool(const std::vector<std::string>& argv, const std::string& folder,
                                   const testsupport::SyscallFilter* filter) {
    return Run(argv, {"PATH=/usr/bin:/bin", "LC_ALL=C", "HOME=" + folder}, folder, Output::caught,
               filter);
}
