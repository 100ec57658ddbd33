/*
 * Checks how program arguments turn into a start command, a file name, printer details and the
 * flags for embedded, automated and user-controlled runs. Each table row is parsed into a fresh
 * result and compared field by field. Arguments are taken from left to right, and what a plain one
 * means depends on the switches before it.
 */
#include "framework/CommandLineInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Info = fw::CommandLineInfo;

// One row: the arguments and the full result expected. printTo must keep the order printer,
// driver, port, since it is compared with a vector built in that order.
struct ParseCase {
    std::vector<std::string> args;
    Info::ShellCommand command;
    std::string fileName;
    std::vector<std::string> printTo;  // printer, driver, port
    bool embedded;
    bool automated;
    bool userControl;
};

// Case matters for -p, -pt and -dde, so -DDE is an unknown switch and leaves FileNew. The
// register, unregister, embedding and automation switches are accepted in any case.
TEST(ParseCommandLine, FollowsTheSwitchTableAndFillsThePlainSlots) {
    const std::string path = "/home/ユーザー/迷路.twl";
    // The first plain argument becomes the file name and turns FileNew into FileOpen, but a
    // command already chosen stays, as with -dde. In the row path, Printer, -pt, Driver, the word
    // Printer is dropped because the command is not yet FilePrintTo; Driver comes after the switch
    // and takes the first free slot, the printer name. Unknown switches such as -x or a lone dash
    // are ignored and not taken for file names.
    const ParseCase cases[] = {
        {{}, Info::FileNew, "", {"", "", ""}, false, false, true},
        {{path}, Info::FileOpen, path, {"", "", ""}, false, false, true},
        {{path, "/tmp/second.twl"}, Info::FileOpen, path, {"", "", ""}, false, false, true},
        // A leading slash is an absolute path, never a switch.
        {{"/p"}, Info::FileOpen, "/p", {"", "", ""}, false, false, true},
        {{"-p", path}, Info::FilePrint, path, {"", "", ""}, false, false, true},
        {{path, "-p"}, Info::FilePrint, path, {"", "", ""}, false, false, true},
        // Exact case only: "-P" is an unknown switch, so the file simply opens.
        {{"-P", path}, Info::FileOpen, path, {"", "", ""}, false, false, true},
        {{"-PT", path}, Info::FileOpen, path, {"", "", ""}, false, false, true},
        // "pt" is tried before "p".
        {{"-pt", path, "Printer", "Driver", "Port"},
         Info::FilePrintTo,
         path,
         {"Printer", "Driver", "Port"},
         false,
         false,
         true},
        {{"-pt", path, "Printer", "Driver", "Port", "fifth"},
         Info::FilePrintTo,
         path,
         {"Printer", "Driver", "Port"},
         false,
         false,
         true},
        {{"-pt", path, "Printer"},
         Info::FilePrintTo,
         path,
         {"Printer", "", ""},
         false,
         false,
         true},
        // The print slots fill only while the command is FilePrintTo.
        {{path, "Printer", "-pt", "Driver"},
         Info::FilePrintTo,
         path,
         {"Driver", "", ""},
         false,
         false,
         true},
        {{"-p", path, "Printer"}, Info::FilePrint, path, {"", "", ""}, false, false, true},
        {{"-register"}, Info::AppRegister, "", {"", "", ""}, false, false, true},
        {{"-REGSERVER"}, Info::AppRegister, "", {"", "", ""}, false, false, true},
        {{"-Unregister"}, Info::AppUnregister, "", {"", "", ""}, false, false, true},
        {{"-unregserver"}, Info::AppUnregister, "", {"", "", ""}, false, false, true},
        {{"-dde"}, Info::FileDDE, "", {"", "", ""}, false, false, false},
        {{"-DDE"}, Info::FileNew, "", {"", "", ""}, false, false, true},
        {{"-embedding"}, Info::FileNew, "", {"", "", ""}, true, false, false},
        {{"-AUTOMATION"}, Info::FileNew, "", {"", "", ""}, false, true, false},
        {{"-Embedding", "-unregserver"}, Info::AppUnregister, "", {"", "", ""}, true, false, false},
        {{"-x", "-", "-ptx", path}, Info::FileOpen, path, {"", "", ""}, false, false, true},
        {{"-Automation", path}, Info::FileOpen, path, {"", "", ""}, false, true, false},
        {{"-dde", path}, Info::FileDDE, path, {"", "", ""}, false, false, false},
    };
    for (const auto& c : cases) {
        // Joins the arguments in brackets so that a failure shows which row it belongs to.
        std::string label;
        for (const auto& arg : c.args) {
            label += "[" + arg + "]";
        }
        Info info;
        // Starts as true, so the rows with -dde, -embedding and -automation show that parsing
        // clears it.
        bool userControl = true;
        fw::ParseCommandLine(c.args, info, userControl);
        EXPECT_EQ(info.m_shellCommand, c.command) << label;
        EXPECT_EQ(info.m_fileName, c.fileName) << label;
        EXPECT_EQ(
            (std::vector<std::string>{info.m_printerName, info.m_driverName, info.m_portName}),
            c.printTo)
            << label;
        EXPECT_EQ(info.m_runEmbedded, c.embedded) << label;
        EXPECT_EQ(info.m_runAutomated, c.automated) << label;
        EXPECT_EQ(userControl, c.userControl) << label;
    }
}

}  // namespace
