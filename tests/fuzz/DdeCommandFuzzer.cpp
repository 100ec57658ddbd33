// Any text is read without a fault, and a command that is read stands at the start of the
// text in its own exact form, which reads back to the same command.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/DdeCommand.h"

namespace {

std::string Written(const fw::DdeCommand& command) {
    constexpr std::array<std::string_view, 3> kOpenings{"[open(\"", "[print(\"", "[printto(\""};
    std::string text(kOpenings.at(static_cast<std::size_t>(command.verb)));
    text += command.fileName + '"';
    if (command.verb == fw::DdeCommand::Verb::printTo) {
        for (const std::string* argument :
             {&command.printerName, &command.driverName, &command.portName}) {
            text += ",\"" + *argument + '"';
        }
    }
    return text;
}

bool HasQuote(const fw::DdeCommand& command) {
    for (const std::string* argument :
         {&command.fileName, &command.printerName, &command.driverName, &command.portName}) {
        if (argument->find('"') != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = fw::ParseDdeCommand(text);
    if (!parsed) {
        return 0;
    }
    const bool printTo = parsed->verb == fw::DdeCommand::Verb::printTo;
    if (HasQuote(*parsed) ||
        (!printTo && !(parsed->printerName.empty() && parsed->driverName.empty() &&
                       parsed->portName.empty()))) {
        std::abort();
    }
    const std::string written = Written(*parsed);
    if (!text.starts_with(written) || fw::ParseDdeCommand(written) != parsed) {
        std::abort();
    }
    return 0;
}
