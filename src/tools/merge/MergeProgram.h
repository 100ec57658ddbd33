#pragma once

#include <iosfwd>
#include <span>
#include <string>

// Runs one call of tarnwell-merge with the arguments after the program name. A merge loads
// the three maps as the editor opens them, merges them cell by cell and saves the result
// over OURS as the editor saves a map, so that OURS holds either its old bytes or the whole
// merge. A map that does not load, an empty BASE (git's stand-in for a file that both sides
// added) or a failed save writes nothing and is reported on `err`, one line each, in the
// editor's words; with --name, each names the map by that name and its side. --install
// writes git's settings for the two tools into the current repository, naming this program
// by `program` (CalledProgram: as the user called it; empty when unknown) and
// tarnwell-export beside it. --help and --version go to `out`. Returns the exit status: 0 merged
// (or installed, help, version), 1 not merged (not installed), 2 usage error.
int RunMergeCommand(std::span<const std::string> args, const std::string& program,
                    std::ostream& out, std::ostream& err);

// The main() of tarnwell-merge: RunMergeCommand on the standard streams, the program named as
// it was called.
int MergeMain(int argc, char** argv);
