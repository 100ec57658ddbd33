#include <iostream>
#include <string>
#include <vector>

#include "ThumbnailCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunThumbnailCommand(args, std::cout, std::cerr);
}
