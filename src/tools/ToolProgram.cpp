#include "ToolProgram.h"

#include "framework/ResourceLookup.h"
#include "res/ProgramResources.h"

std::vector<std::string> StartToolProgram(int argc, char** argv) {
    // The framework's failure texts (a map that does not load or save) are the program's.
    fw::InstallResources(&res::ProgramResources());
    return {argv + 1, argv + argc};
}

std::optional<int> AnswerToolCall(const ToolConsole& console, const std::string& error,
                                  ToolAction action, std::string_view usage) {
    if (!error.empty()) {
        return console.UsageError(error);
    }
    switch (action) {
        case ToolAction::help:
            return console.Help(usage);
        case ToolAction::version:
            return console.Version();
        case ToolAction::run:
            break;
    }
    return std::nullopt;
}
