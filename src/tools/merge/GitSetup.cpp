#include "GitSetup.h"

#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cerrno>

namespace {

// Git expands "%" in a merge driver's line; "%%" stands for the character itself.
std::string PercentDoubled(std::string_view text) {
    std::string result;
    for (const char c : text) {
        result += c;
        if (c == '%') {
            result += '%';
        }
    }
    return result;
}

}  // namespace

std::vector<GitSetting> GitSettings(const std::string& mergeProgram,
                                    const std::string& exportProgram) {
    return {
        {"diff.tarnwell.textconv", ShellQuoted(exportProgram) + " --text --"},
        {"merge.tarnwell.name", "Tarnwell のマップをセルごとにマージする"},
        {"merge.tarnwell.driver", PercentDoubled(ShellQuoted(mergeProgram)) + " -- %O %A %B"},
    };
}

int WriteGitSetting(const GitSetting& setting) {
    std::string words[] = {"git", "config", "--local", "--replace-all", setting.key, setting.value};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(),
                    words[4].data(), words[5].data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "git", nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
