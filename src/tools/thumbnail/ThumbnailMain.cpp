/*
 * Passes the prepared arguments and the standard streams to RunThumbnailCommand, whose result
 * becomes the exit status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "ThumbnailCommand.h"
#include "tools/ToolProgram.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = StartToolProgram(argc, argv);
    return RunThumbnailCommand(args, std::cout, std::cerr);
}
