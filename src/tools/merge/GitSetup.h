#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/ShellQuoting.h"

// One setting of a repository's git configuration.
struct GitSetting {
    std::string key;
    std::string value;
};

// Git runs its drivers and text filters through the shell, so a program path reaches it as
// one quoted word.
using fw::ShellQuoted;

// The settings that have git diff maps through `exportProgram --text` and merge them with
// `mergeProgram`, both absolute paths: the text filter and the merge driver named
// "tarnwell", as the attributes "diff=tarnwell merge=tarnwell" ask for them. The driver's
// line keeps a "%" of the path from becoming one of git's placeholders (%O, %A, ...), and
// "--" keeps a file name that starts with "-" from becoming an option.
std::vector<GitSetting> GitSettings(const std::string& mergeProgram,
                                    const std::string& exportProgram);

// Runs `git config --local --replace-all KEY VALUE` in the current folder, with no shell in
// between. Git reports its own failures on standard error. Returns git's exit status, or -1
// when git could not be run at all.
int WriteGitSetting(const GitSetting& setting);
