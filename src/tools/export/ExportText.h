#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tools/ToolText.h"

// The texts of tarnwell-export's own, in the editor's language and manner. Its help text stands
// with its options (ExportOptions.cpp); the usage errors that every tool shares are the console
// core's.
enum class ExportText {
    noInputs,
    alreadyExists,  // %1: the full output path
    sameAsInput,    // %1: the full output path
    writtenTwice,   // %1: the full output path
    progress,       // %1: "<current>/<total>"
    textWithOutputOptions,
    textInputCount,
    textNotWritten,  // standard output took not all of the text
    listNotRead,     // %1: the file-error text of the list
    listHoldsNul,    // %1: the list's full path
    extraBytes,      // %1: how many bytes a map file holds after its cells
    notLoadedLine,   // %1: why the map did not load, in the text form for git
    byteCount,       // %1: a file's length in bytes
    count,           // no text: the number of texts
};

// The texts, in the order of ExportText.
extern const ToolTexts<ExportText> kExportTexts;

// The text of `id` with every "%1" replaced by `argument`.
inline std::string LoadExportText(ExportText id, std::string_view argument = {}) {
    return LoadToolText(kExportTexts, id, argument);
}

// The progress line's text: the file now being exported, of `total` when it is known.
std::string ProgressText(std::size_t current, std::optional<std::size_t> total);
