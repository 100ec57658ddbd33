#pragma once

#include <span>
#include <string>

namespace fw {

// Links the open file `fd` in at `name` in the folder open at `folderFd`, never replacing a
// file there: by descriptor where the kernel allows it, else through `self`, the
// descriptor's entry in /proc/self/fd. An errno value on failure, else 0. Safe to call in a
// child that shares the memory.
int LinkDescriptor(int fd, const char* self, int folderFd, const char* name) noexcept;

// One unnamed file to put over an existing target in the folder open at `folderFd`: linked
// in at `temporary`, a name of TemporaryName's that the child marks as its own, then renamed
// over `target` at once.
struct UnkillableRename {
    int fd = -1;
    std::string self;  // "/proc/self/fd/N" for `fd`
    int folderFd = -1;
    std::string temporary;
    std::string target;
    int linkError = 0;    // set when the link failed; nothing was made
    int renameError = 0;  // set when the rename failed; the temporary name is gone again
    // Set once the step has its outcome. A step that the child did not finish (it was
    // killed) is settled by the program after the child's end: done when `target` is the
    // file, else a failure (EINTR) with the temporary name removed.
    bool finished = false;
};

// Runs the links and renames of `steps` in a short-lived child that shares the program's
// memory and descriptors and blocks every signal that can be blocked. A signal sent to the
// program alone (SIGKILL too) therefore cannot stop between a link and its rename: the
// child finishes them and ends. A SIGKILL sent to the child itself, or to the whole process
// group, can stop it anywhere; a program that survives it settles every step the child left
// unfinished, so each step ends finished with its true outcome. The program waits for the
// child. Where no such child can be made, the steps run in the program itself.
void RunUnkillableRenames(std::span<UnkillableRename> steps) noexcept;

}  // namespace fw
