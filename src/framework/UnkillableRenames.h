#pragma once

#include <span>
#include <string>

namespace fw {

// Links the open file `fd` in at `path`, never replacing a file there: by descriptor where
// the kernel allows it, else through `self`, the descriptor's entry in /proc/self/fd. An
// errno value on failure, else 0. Safe to call in a child that shares the memory.
int LinkDescriptor(int fd, const char* self, const char* path) noexcept;

// One unnamed file to put over an existing target: linked in at `temporary`, then renamed
// over `target` at once.
struct UnkillableRename {
    int fd = -1;
    std::string self;  // "/proc/self/fd/N" for `fd`
    std::string temporary;
    std::string target;
    int linkError = 0;    // set when the link failed; nothing was made
    int renameError = 0;  // set when the rename failed; the temporary name is gone again
};

// Runs the links and renames of `steps` in a short-lived child that shares the program's
// memory and descriptors and holds back every signal. Killing the program, by any signal,
// while they run therefore cannot stop between a link and its rename, which would leave
// the temporary name behind: the child finishes them and ends. The program waits for it.
// Where no such child can be made, the steps run in the program itself.
void RunUnkillableRenames(std::span<UnkillableRename> steps) noexcept;

}  // namespace fw
