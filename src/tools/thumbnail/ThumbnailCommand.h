#pragma once

#include <iosfwd>
#include <span>
#include <string>

// Runs one call of tarnwell-thumbnail with the arguments after the program name: --help and
// --version to `out`; every failure as one line "tarnwell-thumbnail: ..." on `err`, a usage
// error followed by a hint line. The map is loaded as the editor opens it; the PNG replaces
// OUTPUT only once it is complete, and a failure leaves no file behind. Returns the exit
// status: 0 written (or help, version), 1 not loaded or not written, 2 usage error.
int RunThumbnailCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);
