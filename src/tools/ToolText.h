#pragma once

#include <string>
#include <string_view>

#include "framework/ResourceStrings.h"
#include "tools/DiagnosticName.h"

// `text` with every "%1" replaced by `argument`, shown as a name in a diagnostic is
// (DiagnosticName). A tool's messages are named constants beside the code that shows them.
inline std::string FormatToolText(std::string_view text, std::string_view argument) {
    return fw::FormatString1(text, DiagnosticName(argument));
}
