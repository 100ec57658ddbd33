#pragma once

#include <span>
#include <string>

// What one call of tarnwell-merge asks for.
struct MergeOptions {
    enum class Action { merge, install, help, version };

    Action action = Action::merge;
    std::string base;    // the common ancestor (git's %O)
    std::string ours;    // this side, which receives the result (%A)
    std::string theirs;  // the other side (%B)
};

// The options, or the usage error that stops the call.
struct ParsedMergeOptions {
    MergeOptions options;
    std::string error;  // empty when the call may go on
};

// Parses the arguments after the program name: "BASE OURS THEIRS", or --install with no
// file. Options and file names may come in any order until "--", after which every argument
// is a file name. The first of --help, --version or an error decides the call.
ParsedMergeOptions ParseMergeOptions(std::span<const std::string> args);
