#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fw {

// One command of the open service's language: [open("file")], [print("file")] or
// [printto("file","printer","driver","port")].
struct DdeCommand {
    enum class Verb { open, print, printTo };

    Verb verb = Verb::open;
    std::string fileName;
    // Only for printTo.
    std::string printerName;
    std::string driverName;
    std::string portName;

    bool operator==(const DdeCommand&) const = default;
};

// Reads one command. The text begins, with exact case and without white space, with
// "[open(", "[print(" or "[printto(" and a double quote; each argument runs up to the next
// double quote, and printto's four are joined by quote, comma, quote. Whatever follows the
// closing quote of the last argument is not examined, so the closing ")]" may be missing.
// Nothing for any other text or a missing closing quote.
std::optional<DdeCommand> ParseDdeCommand(std::string_view text);

}  // namespace fw
