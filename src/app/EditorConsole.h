#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>

// The editor's answers on the console, given before any window or display is needed: its
// --help text and its version. Every other argument is the editor's ordinary command line.
class EditorConsole {
  public:
    // The exit status when `args` (after the program name) hold "--help" or "--version",
    // whichever comes first, after writing the answer to `out`; nothing otherwise.
    static std::optional<int> Answer(std::span<const std::string> args, std::ostream& out);
    // Whether Answer would answer `args`.
    static bool Answers(std::span<const std::string> args);
};
