#pragma once

#include <string>
#include <string_view>

// Every text that tarnwell-thumbnail shows of its own, in the editor's language.
enum class ThumbnailText {
    usage,            // the --help text, several lines
    helpHint,         // the line after a usage error
    unknownOption,    // %1: the option as given
    missingValue,     // %1: the option that needs a value
    unexpectedValue,  // %1: the option that takes none
    badSize,          // %1: the size as given
    noSize,
    wrongFileCount,
    sameAsInput,   // %1: the full output path
    imageFailure,  // %1: the full output path
};

// The text of `id` with every "%1" replaced by `argument`.
std::string LoadThumbnailText(ThumbnailText id, std::string_view argument = {});
