/*
 * Checks the parser that turns a bracketed text command into a verb with its file and printer
 * strings, or into nothing when the text does not fit. A single table pairs each text with the
 * expected result, built by small helpers. The rows show a parser that is strict up to the last
 * closing quote it needs and indifferent to what follows.
 */
#include "framework/DdeCommand.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using fw::DdeCommand;
using Verb = fw::DdeCommand::Verb;

DdeCommand Open(const std::string& file) {
    return {Verb::open, file, "", "", ""};
}

DdeCommand Print(const std::string& file) {
    return {Verb::print, file, "", "", ""};
}

// The arguments follow the order in the command text: file, printer, driver, port.
DdeCommand PrintTo(const std::string& file, const std::string& printer, const std::string& driver,
                   const std::string& port) {
    return {Verb::printTo, file, printer, driver, port};
}

TEST(DdeCommand, ParsesTheCommandLanguage) {
    struct Case {
        std::string text;
        std::optional<DdeCommand> parsed;
    };
    // The verb must be in lower case right after the opening bracket, and the quote right after
    // the parenthesis. A name runs to the next double quote, so (a)[b].twl keeps its brackets. In
    // printto the strings must be parted by exactly quote, comma, quote; a blank or a semicolon
    // there rejects the command.
    const std::vector<Case> cases{
        {R"([open("/maps/a.twl")])", Open("/maps/a.twl")},
        {R"([open("/maps/迷路 1.twl")])", Open("/maps/迷路 1.twl")},
        {R"([open("/maps/a.twl"))", Open("/maps/a.twl")},  // what follows is not examined
        {R"([open("/maps/a.twl"] and more)", Open("/maps/a.twl")},
        {R"([print("/maps/a.twl")][open("/maps/b.twl")])", Print("/maps/a.twl")},
        {R"([open("")])", Open("")},
        {R"([open("(a)[b].twl")])", Open("(a)[b].twl")},
        {R"([print("/maps/p.twl")])", Print("/maps/p.twl")},
        {R"([printto("/maps/p.twl","Printer 1","driver","LPT1:")])",
         PrintTo("/maps/p.twl", "Printer 1", "driver", "LPT1:")},
        {R"([printto("/maps/p.twl","","","")])", PrintTo("/maps/p.twl", "", "", "")},
        {R"([printto("/maps/p.twl","P","D","port")", PrintTo("/maps/p.twl", "P", "D", "port")},
        {R"([open( "/maps/a.twl")])", std::nullopt},  // a blank before the quote
        {R"( [open("/maps/a.twl")])", std::nullopt},
        {R"([Open("/maps/a.twl")])", std::nullopt},
        {R"([OPEN("/maps/a.twl")])", std::nullopt},
        {R"([PrintTo("/maps/p.twl","P","D","port")])", std::nullopt},
        {R"([open(/maps/a.twl)])", std::nullopt},
        {R"([open("/maps/a.twl)])", std::nullopt},  // no closing quote
        {R"(open("/maps/a.twl"))", std::nullopt},
        {R"([edit("/maps/a.twl")])", std::nullopt},
        {R"([open)", std::nullopt},
        {"", std::nullopt},
        {R"([printto("/maps/p.twl")])", std::nullopt},  // no separators
        {R"([printto("/maps/p.twl","P","D")])", std::nullopt},
        {R"([printto("/maps/p.twl", "P", "D", "port")])", std::nullopt},
        {R"([printto("/maps/p.twl";"P";"D";"port")])", std::nullopt},
        {R"([printto("/maps/p.twl","P","D","port)])", std::nullopt},
    };
    // An empty result differs from a command with empty strings: open with an empty name still
    // parses, while an empty text does not.
    for (const Case& c : cases) {
        EXPECT_EQ(fw::ParseDdeCommand(c.text), c.parsed) << c.text;
    }
}

}  // namespace
