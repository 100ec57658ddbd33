#pragma once

#include <span>
#include <string>
#include <string_view>

#include "res/StringTable.h"
#include "tools/DiagnosticName.h"

// One text of a tool's own table.
template <class Id>
struct ToolTextEntry {
    Id id;
    std::string_view text;
};

// The text of `id` in `table` with every "%1" replaced by `argument`, shown as a name in a
// diagnostic is (DiagnosticName); empty when the table has none.
template <class Id>
std::string LoadToolText(std::span<const ToolTextEntry<Id>> table, Id id,
                         std::string_view argument) {
    for (const ToolTextEntry<Id>& entry : table) {
        if (entry.id == id) {
            return res::FormatString1(entry.text, DiagnosticName(argument));
        }
    }
    return {};
}
