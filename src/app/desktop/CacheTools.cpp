/*
 * Decides which cache tools must run, finds each on PATH and hands it to the settings' runner with
 * its folder as the one argument. The decision rests on the files just written and on modification
 * times, so a later run can make up for one that was cut short. The runner supplied here starts
 * the tool as a child process and polls for its end.
 */
#include "CacheTools.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <thread>

#include "ExecutableSearch.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

// How long WaitingRunner waits for a tool.
constexpr std::chrono::seconds kToolPatience{10};

// Nanoseconds count only when the seconds are equal: 5 s 900 ns is older than 6 s 100 ns.
bool Older(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// `written` needs an element for each of `files`, since both are read at the same index.
bool NeedsRebuild(const Tool& tool, const std::vector<PlannedFile>& files,
                  const std::vector<bool>& written, const fs::path& dataHome) {
    std::optional<struct timespec> newest;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Tools are matched by address, so `tool` must be an element of kTools itself; a copy
        // would match no file.
        if (files[i].tool != &tool) {
            continue;
        }
        if (written[i]) {
            return true;
        }
        struct stat st {};
        // A planned file that cannot be read by stat is passed over and does not affect the newest
        // time.
        if (::stat(files[i].path.c_str(), &st) == 0 && (!newest || Older(*newest, st.st_mtim))) {
            newest = st.st_mtim;
        }
    }
    // With none of its files on disk, the tool has nothing to index, even if its cache is missing.
    if (!newest) {
        return false;
    }
    struct stat cache {};
    const fs::path cachePath = dataHome / tool.folder / tool.cache;
    // Equal times count as up to date; only a strictly older cache is rebuilt.
    return ::stat(cachePath.c_str(), &cache) != 0 || Older(cache.st_mtim, *newest);
}

// Starts `program` with `arguments`, its input and output /dev/null: its id, or none.
std::optional<pid_t> Spawn(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into `words`, which must stay unchanged until the spawn call has
    // returned.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly rather than setting errno.
    if (error != 0) {
        return std::nullopt;
    }
    return pid;
}

}  // namespace

void RunTools(const Settings& settings, const std::vector<PlannedFile>& files,
              const std::vector<bool>& written, std::vector<std::string>& toolsRun) {
    if (!settings.runner) {
        return;
    }
    // Taken by reference to keep the addresses that NeedsRebuild compares.
    for (const Tool& tool : kTools) {
        if (!NeedsRebuild(tool, files, written, settings.dataHome)) {
            continue;
        }
        const std::optional<std::string> program =
            FindExecutable(tool.program, std::getenv("PATH"));
        const fs::path folder = settings.dataHome / tool.folder;
        std::error_code ec;
        if (!program || !fs::is_directory(folder, ec)) {
            continue;
        }
        try {
            settings.runner(*program, {folder.string()});
            toolsRun.emplace_back(tool.program);
        } catch (...) {
            // A tool that cannot be started leaves the caches as they are.
        }
    }
}

Runner WaitingRunner() {
    return [](const std::string& program, const std::vector<std::string>& arguments) {
        const std::optional<pid_t> pid = Spawn(program, arguments);
        if (!pid) {
            return;
        }
        // A tool that hangs is left to end by itself rather than holding the exit.
        const auto deadline = std::chrono::steady_clock::now() + kToolPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            const pid_t ended = ::waitpid(*pid, nullptr, WNOHANG);
            // waitpid gives 0 while the tool still runs; an interrupted call is tried again, and
            // other errors end the wait.
            if (ended == *pid || (ended < 0 && errno != EINTR)) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
}

}  // namespace desktop
