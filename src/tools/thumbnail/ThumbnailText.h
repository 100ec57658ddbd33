#pragma once

#include <string>
#include <string_view>

#include "tools/ToolText.h"

// The texts of tarnwell-thumbnail's own, in the editor's language. Its help text stands with its
// options (ThumbnailOptions.cpp); the usage errors that every tool shares are the console core's.
enum class ThumbnailText {
    badSize,  // %1: the size as given
    noSize,
    wrongFileCount,
    sameAsInput,   // %1: the full output path
    imageFailure,  // %1: the full output path
    count,         // no text: the number of texts
};

// The texts, in the order of ThumbnailText.
extern const ToolTexts<ThumbnailText> kThumbnailTexts;

// The text of `id` with every "%1" replaced by `argument`.
inline std::string LoadThumbnailText(ThumbnailText id, std::string_view argument = {}) {
    return LoadToolText(kThumbnailTexts, id, argument);
}
