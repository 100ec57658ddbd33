/*
 * Passes the process's arguments and streams to RunExportCommand, with a chunk size fitted to the
 * open-file limit raised beforehand.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "BatchExport.h"
#include "ExportCommand.h"
#include "tools/ToolProgram.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args = StartToolProgram(argc, argv);
    return RunExportCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1,
                            BatchExport::AllowLargestChunk());
}
