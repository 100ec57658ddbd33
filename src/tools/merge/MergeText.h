#pragma once

#include <string>
#include <string_view>

// Every text that tarnwell-merge shows of its own, in the editor's language.
enum class MergeText {
    usage,            // the --help text, several lines
    helpHint,         // the line after a usage error
    unknownOption,    // %1: the option as given
    unexpectedValue,  // %1: the option that takes none
    wrongFileCount,
    installTakesNoFile,
    emptyBase,          // %1: the full path of the common ancestor
    folderNotWritable,  // %1: the full path of this side's file
    noOwnPath,
    exportMissing,  // %1: the full path where tarnwell-export was looked for
    gitNotRun,
    gitFailed,       // %1: the setting git did not write
    installed,       // the line before the settings written
    attributesHint,  // the lines after them: the attributes line to commit
};

// The text of `id` with every "%1" replaced by `argument`.
std::string LoadMergeText(MergeText id, std::string_view argument = {});
