#include <iostream>
#include <string>
#include <vector>

#include "ThumbnailCommand.h"
#include "framework/ResourceLookup.h"
#include "res/ProgramResources.h"

int main(int argc, char** argv) {
    // The framework's failure texts (a map that does not load or save) are the program's.
    fw::InstallResources(&res::ProgramResources());
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunThumbnailCommand(args, std::cout, std::cerr);
}
