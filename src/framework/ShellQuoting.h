#pragma once

#include <string>
#include <string_view>

namespace fw {

// `word` as one word of the POSIX shell whatever its bytes: in single quotes, each quote of
// its own written as '\''. Programs that split a command line as the shell does (git for its
// drivers, GLib for a thumbnailer's Exec) then read the word back unchanged, and it never
// becomes a command of its own.
std::string ShellQuoted(std::string_view word);

}  // namespace fw
