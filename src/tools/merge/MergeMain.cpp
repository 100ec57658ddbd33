#include <unistd.h>

#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "GitSetup.h"
#include "MergeCommand.h"
#include "tools/ToolProgram.h"

namespace {

// The program's own file, for the settings that name it; empty when it cannot be read.
std::string OwnPath() {
    std::array<char, 4096> buffer{};
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return {};
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = StartToolProgram(argc, argv);
    const std::string called = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    return RunMergeCommand(args, CalledProgram(called, OwnPath()), std::cout, std::cerr);
}
