#include "UnkillableRenames.h"

#include "TemporaryName.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>

namespace fw {

namespace {

// The child's own stack: it shares the program's memory, so it must not use the caller's.
constexpr std::size_t kChildStackBytes = std::size_t{64} * 1024;

int RunSteps(void* argument) {
    for (UnkillableRename& step : *static_cast<std::span<UnkillableRename>*>(argument)) {
        MarkWithOwnProcess(step.temporary);
        const char* temporary = step.temporary.c_str();
        step.linkError = LinkDescriptor(step.fd, step.self.c_str(), step.folderFd, temporary);
        if (step.linkError == 0 &&
            ::renameat(step.folderFd, temporary, step.folderFd, step.target.c_str()) != 0) {
            step.renameError = errno;
            ::unlinkat(step.folderFd, temporary, 0);
        }
        step.finished = true;
    }
    return 0;
}

bool NamesFile(int folderFd, const std::string& name, const struct stat& file) {
    struct stat st {};
    return ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           st.st_dev == file.st_dev && st.st_ino == file.st_ino;
}

// A step that the child may have begun but did not finish: its rename took place or not,
// and its temporary name may be there.
void Settle(UnkillableRename& step) noexcept {
    struct stat file {};
    const bool known = ::fstat(step.fd, &file) == 0;
    step.finished = true;
    if (known && NamesFile(step.folderFd, step.target, file)) {
        return;
    }
    if (known && NamesFile(step.folderFd, step.temporary, file)) {
        ::unlinkat(step.folderFd, step.temporary.c_str(), 0);
    }
    step.linkError = 0;
    step.renameError = EINTR;
}

}  // namespace

int LinkDescriptor(int fd, const char* self, int folderFd, const char* name) noexcept {
    // A kernel that refuses to link by descriptor for this caller (where the link through the
    // descriptor folder then works) refuses every time: later links go that way at once.
    // Lock-free, so that a child sharing the memory may use it too.
    static std::atomic<bool> byDescriptorRefused{false};
    const bool tryDescriptor = !byDescriptorRefused.load(std::memory_order_relaxed);
    if (tryDescriptor) {
        if (::linkat(fd, "", folderFd, name, AT_EMPTY_PATH) == 0) {
            return 0;
        }
        if (errno != ENOENT && errno != EPERM) {
            return errno;
        }
    }
    // Kernels that keep linking by descriptor to privileged callers still link through the
    // process's own descriptor folder.
    if (::linkat(AT_FDCWD, self, folderFd, name, AT_SYMLINK_FOLLOW) != 0) {
        return errno;
    }
    if (tryDescriptor) {
        byDescriptorRefused.store(true, std::memory_order_relaxed);
    }
    return 0;
}

void RunUnkillableRenames(std::span<UnkillableRename> steps) noexcept {
    void* stack = ::mmap(nullptr, kChildStackBytes, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    pid_t child = -1;
    if (stack != MAP_FAILED) {
        // The child starts with every signal held and keeps them held until it ends; it
        // sends none at its end, so the program's own handling of children never sees it.
        sigset_t all;
        sigset_t previous;
        ::sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &previous);
        // The program is suspended until the child ends (CLONE_VFORK), but a kill of the
        // program does not reach the child.
        child = ::clone(RunSteps, static_cast<char*>(stack) + kChildStackBytes,
                        CLONE_VM | CLONE_VFORK | CLONE_FILES, &steps);
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    if (child > 0) {
        int status = 0;
        while (::waitpid(child, &status, __WCLONE) < 0 && errno == EINTR) {
        }
    } else {
        RunSteps(&steps);
    }
    if (stack != MAP_FAILED) {
        ::munmap(stack, kChildStackBytes);
    }
    for (UnkillableRename& step : steps) {
        if (!step.finished) {
            Settle(step);
        }
    }
}

}  // namespace fw
