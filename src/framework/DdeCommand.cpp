/*
 * Parses one DDE command by matching its opening against a table of verbs and then walking a
 * position from quote to quote. The table entry gives the number of arguments, and any break in
 * the pattern ends the parse with no result.
 */
#include "DdeCommand.h"

#include <array>
#include <cstddef>

namespace fw {

namespace {

struct VerbSyntax {
    std::string_view opening;  // up to and with the first argument's opening quote
    DdeCommand::Verb verb;
    std::size_t arguments;
};

constexpr std::array kVerbs{
    VerbSyntax{"[open(\"", DdeCommand::Verb::open, 1},
    VerbSyntax{"[print(\"", DdeCommand::Verb::print, 1},
    VerbSyntax{"[printto(\"", DdeCommand::Verb::printTo, 4},
};

// What follows an argument's closing quote when another argument comes.
constexpr std::string_view kSeparator = ",\"";

}  // namespace

std::optional<DdeCommand> ParseDdeCommand(std::string_view text) {
    for (const VerbSyntax& syntax : kVerbs) {
        if (!text.starts_with(syntax.opening)) {
            continue;
        }
        DdeCommand command;
        command.verb = syntax.verb;
        // In the order of the text; no table entry may ask for more arguments than there are
        // pointers here.
        const std::array<std::string*, 4> arguments{&command.fileName, &command.printerName,
                                                    &command.driverName, &command.portName};
        std::size_t position = syntax.opening.size();
        for (std::size_t n = 0; n < syntax.arguments; ++n) {
            if (n > 0) {
                if (!text.substr(position).starts_with(kSeparator)) {
                    return std::nullopt;
                }
                position += kSeparator.size();
            }
            // For [print("a.twl")] the position starts at 8 and the closing quote is found at 13,
            // which gives the five characters between. Two adjacent quotes give an empty argument,
            // which is accepted.
            const std::size_t closing = text.find('"', position);
            if (closing == std::string_view::npos) {
                return std::nullopt;
            }
            arguments[n]->assign(text.substr(position, closing - position));
            position = closing + 1;
        }
        return command;
    }
    return std::nullopt;
}

}  // namespace fw
