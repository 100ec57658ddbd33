/*
 * Turns the start-up arguments into a CommandLineInfo in one pass from left to right. Switches are
 * looked up in a table and set the command and run flags, while other arguments fill the file name
 * and then, for FilePrintTo, the printer fields. The command set so far decides where a plain
 * argument goes, so a switch must come before the names that depend on it.
 */
#include "CommandLineInfo.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "TextCase.h"

namespace fw {

namespace {

enum class Match { exactCase, anyCase };

struct Switch {
    std::string_view text;
    Match match;
    CommandLineInfo::ShellCommand command;  // FileNothing: the command stays as it is
    bool embedded;
    bool automated;
    bool clearsUserControl;
};

// Tried in order, so "pt" is found before "p".
constexpr std::array kSwitches{
    Switch{"pt", Match::exactCase, CommandLineInfo::FilePrintTo, false, false, false},
    Switch{"p", Match::exactCase, CommandLineInfo::FilePrint, false, false, false},
    Switch{"Register", Match::anyCase, CommandLineInfo::AppRegister, false, false, false},
    Switch{"Regserver", Match::anyCase, CommandLineInfo::AppRegister, false, false, false},
    Switch{"Unregister", Match::anyCase, CommandLineInfo::AppUnregister, false, false, false},
    Switch{"Unregserver", Match::anyCase, CommandLineInfo::AppUnregister, false, false, false},
    Switch{"dde", Match::exactCase, CommandLineInfo::FileDDE, false, false, true},
    Switch{"Embedding", Match::anyCase, CommandLineInfo::FileNothing, true, false, true},
    Switch{"Automation", Match::anyCase, CommandLineInfo::FileNothing, false, true, true},
};

// The whole text has to be equal, so "-print" matches neither "p" nor "pt".
bool Matches(const Switch& entry, std::string_view text) {
    return entry.match == Match::exactCase ? text == entry.text
                                           : EqualsIgnoringCase(text, entry.text);
}

void ParseSwitch(std::string_view text, CommandLineInfo& info, bool& userControl) {
    const auto* found = std::find_if(kSwitches.begin(), kSwitches.end(),
                                     [text](const Switch& entry) { return Matches(entry, text); });
    if (found == kSwitches.end()) {
        return;
    }
    if (found->command != CommandLineInfo::FileNothing) {
        // A later command replaces an earlier one: "-p -dde" ends as FileDDE, while "-p
        // -Embedding" stays FilePrint.
        info.m_shellCommand = found->command;
    }
    // The run flags only accumulate; no later switch clears them.
    info.m_runEmbedded = info.m_runEmbedded || found->embedded;
    info.m_runAutomated = info.m_runAutomated || found->automated;
    if (found->clearsUserControl) {
        userControl = false;
    }
}

void ParsePlain(const std::string& text, CommandLineInfo& info) {
    if (info.m_fileName.empty()) {
        info.m_fileName = text;
        return;
    }
    if (info.m_shellCommand != CommandLineInfo::FilePrintTo) {
        return;
    }
    // The first empty slot takes the text, so the order is printer, driver, port, and further
    // arguments are dropped. An empty argument leaves its slot empty for the next one.
    for (std::string* slot : {&info.m_printerName, &info.m_driverName, &info.m_portName}) {
        if (slot->empty()) {
            *slot = text;
            return;
        }
    }
}

}  // namespace

void ParseCommandLine(std::span<const std::string> args, CommandLineInfo& info, bool& userControl) {
    for (const std::string& arg : args) {
        // The empty check must come first, because front() needs at least one character.
        if (!arg.empty() && arg.front() == '-') {
            ParseSwitch(std::string_view(arg).substr(1), info, userControl);
        } else {
            ParsePlain(arg, info);
        }
    }
    // Done after the loop so that a command given after the file name still counts: "a.twl -p"
    // prints instead of opening.
    if (info.m_shellCommand == CommandLineInfo::FileNew && !info.m_fileName.empty()) {
        info.m_shellCommand = CommandLineInfo::FileOpen;
    }
}

}  // namespace fw
