#pragma once

#include <span>
#include <string>

namespace fw {

// What the command line asks the program to do at start-up.
struct CommandLineInfo {
    enum ShellCommand {
        FileNew = 0,
        FileOpen = 1,
        FilePrint = 2,
        FilePrintTo = 3,
        FileDDE = 4,
        AppRegister = 5,
        AppUnregister = 6,
        FileNothing = 7,
    };

    bool m_runEmbedded = false;
    bool m_runAutomated = false;
    ShellCommand m_shellCommand = FileNew;
    std::string m_fileName;
    std::string m_printerName;  // these three only for FilePrintTo
    std::string m_driverName;
    std::string m_portName;
};

// Fills `info` from the arguments after the program name. A switch begins with "-" (a
// leading "/" is an absolute path here); unknown switches are ignored. The switches dde,
// Embedding and Automation clear `userControl`.
void ParseCommandLine(std::span<const std::string> args, CommandLineInfo& info, bool& userControl);

}  // namespace fw
