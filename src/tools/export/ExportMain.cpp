#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "BatchExport.h"
#include "ExportCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunExportCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1,
                            BatchExport::AllowLargestChunk());
}
