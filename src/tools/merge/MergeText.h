#pragma once

#include <string>
#include <string_view>

#include "tools/ToolText.h"

// The texts of tarnwell-merge's own, in the editor's language. Its help text stands with its
// options (MergeOptions.cpp); the usage errors that every tool shares are the console core's.
enum class MergeText {
    wrongFileCount,
    installTakesNoFile,
    emptyBase,          // %1: the common ancestor, as a failure names a side
    folderNotWritable,  // %1: this side's file, as a failure names a side
    noOwnPath,
    exportMissing,  // %1: where tarnwell-export was looked for (a bare name: on PATH)
    gitNotRun,
    gitFailed,       // %1: the setting git did not write
    installed,       // the line before the settings written
    removalHint,     // the lines after them: how to remove them again
    attributesHint,  // the lines after them: the attributes line to commit
    count,           // no text: the number of texts
};

// The texts, in the order of MergeText.
extern const ToolTexts<MergeText> kMergeTexts;

// The text of `id` with every "%1" replaced by `argument`.
inline std::string LoadMergeText(MergeText id, std::string_view argument = {}) {
    return LoadToolText(kMergeTexts, id, argument);
}
