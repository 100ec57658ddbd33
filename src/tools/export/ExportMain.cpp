#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "BatchExport.h"
#include "ExportCommand.h"
#include "framework/ResourceLookup.h"
#include "res/ProgramResources.h"

int main(int argc, char** argv) {
    // The framework's failure texts (a map that does not load or save) are the program's.
    fw::InstallResources(&res::ProgramResources());
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunExportCommand(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1,
                            BatchExport::AllowLargestChunk());
}
