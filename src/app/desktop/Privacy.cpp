#include "Desktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

namespace {

// The tool's answer for a boolean key that is false; any other output (true, a value of
// another type) or a failure (no such schema or key, no tool) leaves the list allowed.
constexpr const char* kForbidden = "false\n";
constexpr std::size_t kMostOutput = 64;

// What `gsettings get` prints on its standard output; empty when it cannot be run or fails.
std::string ReadSetting() {
    std::array<int, 2> pipe{};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::array<char*, 5> argv{const_cast<char*>("gsettings"), const_cast<char*>("get"),
                              const_cast<char*>("org.gnome.desktop.privacy"),
                              const_cast<char*>("remember-recent-files"), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string output;
    if (spawned == 0) {
        std::array<char, kMostOutput> buffer{};
        for (;;) {
            const ssize_t n = ::read(pipe[0], buffer.data(), buffer.size());
            if (n > 0 && output.size() < kMostOutput) {
                output.append(buffer.data(), static_cast<std::size_t>(n));
            } else if (n == 0 || (n < 0 && errno != EINTR)) {
                break;
            }
        }
    }
    ::close(pipe[0]);
    if (spawned != 0) {
        return {};
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

}  // namespace

bool RecentFilesAllowed() {
    return ReadSetting() != kForbidden;
}
