#pragma once

#include <string>
#include <vector>

#include "tools/ToolProgram.h"

// What one call of tarnwell-merge asks for.
struct MergeOptions {
    using Action = ToolAction;

    Action action = Action::run;
    bool install = false;            // --install: git's settings instead of a merge
    std::string name;                // --name: the map's path in the repository (git's %P)
    std::string base;                // the common ancestor (git's %O)
    std::string ours;                // this side, which receives the result (%A)
    std::string theirs;              // the other side (%B)
    std::vector<std::string> files;  // the file names as given
};

// tarnwell-merge as the console core runs it: its options, the check of a call and its texts.
extern const ToolProgram<MergeOptions> kMergeProgram;
