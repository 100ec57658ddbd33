/*
 * Works out how git is to call the merge and export programs and stores that through git itself.
 * CalledProgram picks the form of the merge program's path, ProgramBeside derives the export
 * program's from it, and GitSettings turns both into the pairs that WriteGitSetting writes one at
 * a time. A program without a slash counts as a bare name throughout.
 */
#include "GitSetup.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "framework/PathName.h"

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

bool IsBareName(const std::string& program) {
    return program.find('/') == std::string::npos;
}

// The file that the shell runs for the bare name `name`: the first on PATH that may be run.
std::optional<std::string> FoundOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "";
    std::size_t start = 0;
    // With `<=`, a trailing colon still yields its empty entry: for "/bin:" the second round
    // starts at 5, the length, and tries the current folder. An unset PATH tries that folder once.
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        // An empty entry is the current folder.
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        std::string candidate = folder;
        candidate.append("/").append(name);
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::vector<GitSetting> GitSettings(const std::string& mergeProgram,
                                    const std::string& exportProgram) {
    // Only the quoted program is doubled, so a%b becomes a%%b while %P, %O, %A and %B remain
    // placeholders for git to fill.
    return {
        {"diff.tarnwell.textconv", ShellQuoted(exportProgram) + " --textconv --"},
        {"diff.tarnwell.cachetextconv", "true"},
        {"merge.tarnwell.driver",
         PercentDoubled(ShellQuoted(mergeProgram)) + " --name=%P -- %O %A %B"},
        {"merge.tarnwell.name", "Tarnwell のマップをセルごとにマージする"},
    };
}

std::string CalledProgram(const std::string& called, const std::string& ownFile) {
    if (called.empty()) {
        return ownFile;
    }
    if (IsBareName(called)) {
        // PATH may lead to another program of the same name, so the name is kept only when the
        // file found is `ownFile`.
        const std::optional<std::string> found = FoundOnPath(called);
        return found && fw::IsSameFile(*found, ownFile) ? called : ownFile;
    }
    const std::string absolute = fw::MakeAbsolutePath(called).value_or(std::string());
    return !absolute.empty() && fw::IsSameFile(absolute, ownFile) ? absolute : ownFile;
}

std::string ProgramBeside(const std::string& program, const std::string& name) {
    if (IsBareName(program)) {
        return name;
    }
    std::string beside = fw::FolderOf(program);
    beside.append("/").append(name);
    return beside;
}

bool CanRun(const std::string& program) {
    return IsBareName(program) ? FoundOnPath(program).has_value()
                               : ::access(program.c_str(), X_OK) == 0;
}

int WriteGitSetting(const GitSetting& setting) {
    // posix_spawnp takes pointers to non-const char, so the words live in writable strings that
    // outlast the call.
    std::string words[] = {"git", "config", "--local", "--replace-all", setting.key, setting.value};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(),
                    words[4].data(), words[5].data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "git", nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait; retrying keeps git's exit status from being lost.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A git ended by a signal has no exit status and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
