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

// The settings that have git diff maps through `exportProgram --textconv` (with its output
// cached) and merge them with `mergeProgram`, each an absolute path or a bare name for git's
// shell to find on PATH: the text filter and the merge driver named "tarnwell", as the
// attributes "diff=tarnwell merge=tarnwell" ask for them. The driver's line hands over the
// map's name in the repository (%P) for the messages, keeps a "%" of the path from becoming
// one of git's placeholders (%O, %A, ...), and has "--" keep a file name that starts with
// "-" from becoming an option. The driver comes before its name: git refuses every merge
// with a driver that has a name but no line, never one that has a line but no name.
std::vector<GitSetting> GitSettings(const std::string& mergeProgram,
                                    const std::string& exportProgram);

// The program as the user called it (`called`, its argv[0]), for settings that must keep
// working when the build it leads to moves: a bare name stays that name where PATH finds it
// as this very program (`ownFile`); a path, through links or not, stays that path, made
// absolute; `ownFile` itself where the call leads elsewhere.
std::string CalledProgram(const std::string& called, const std::string& ownFile);

// The program named `name` beside `program` (as CalledProgram gives it): in its folder, or
// the bare `name` for a bare name, which PATH is to find.
std::string ProgramBeside(const std::string& program, const std::string& name);

// Whether `program` (a path, or a bare name looked up on PATH) is there to run.
bool CanRun(const std::string& program);

// Runs `git config --local --replace-all KEY VALUE` in the current folder, with no shell in
// between. Git reports its own failures on standard error. Returns git's exit status, or -1
// when git could not be run at all.
int WriteGitSetting(const GitSetting& setting);
