#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>

// The whole of tarnwell-export: parses `args` (those after the program name), exports
// every input (the arguments' names, then the lists') and returns the exit status: 0 when
// all were written, 1 when any failed, 2 for a usage error or a list that could not be
// read, which reads no further and reports after what it had given. The usage and version go to
// `out`, and with --text so does the one input's map as text (0 printed, 1 not loaded). Every
// failure is one line on `err`, which shows a progress line for several inputs when it is a
// terminal. A signal asking the program to stop takes effect between chunks of inputs, once the
// files of the chunk are in place and its failures reported, so that no temporary file stays
// behind. A chunk holds `chunkSize` inputs at most, and only the names of the chunk at hand are
// read from a list.
int RunExportCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                     bool errIsTerminal, std::size_t chunkSize);
