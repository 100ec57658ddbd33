#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Every text that tarnwell-export shows, in the editor's language and manner.
enum class ExportText {
    usage,            // the --help text, several lines
    helpHint,         // the line after a usage error
    unknownOption,    // %1: the option as given
    missingValue,     // %1: the option that needs a value
    unexpectedValue,  // %1: the option that takes none
    noInputs,
    alreadyExists,  // %1: the full output path
    sameAsInput,    // %1: the full output path
    writtenTwice,   // %1: the full output path
    progress,       // %1: "<current>/<total>"
    textWithOutputOptions,
    textInputCount,
    textNotWritten,  // standard output took not all of the text
};

// The text of `id` with every "%1" replaced by `argument`.
std::string LoadExportText(ExportText id, std::string_view argument = {});

// The progress line's text: the file now being exported, of `total`.
std::string ProgressText(std::size_t current, std::size_t total);
