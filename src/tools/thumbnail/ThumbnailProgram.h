#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "tools/ToolArguments.h"

// What one call of tarnwell-thumbnail asks for.
struct ThumbnailOptions {
    using Action = ToolAction;

    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 4096;

    Action action = Action::run;
    int size = 0;                    // -s: the edge of the picture in pixels; 0 until given
    std::string input;               // the map file
    std::string output;              // the PNG file
    std::vector<std::string> files;  // the file names as given
};

// The options, or the usage error that stops the call.
using ParsedThumbnailOptions = ParsedToolOptions<ThumbnailOptions>;

// Parses the arguments after the program name as ParseToolOptions does: "-s SIZE INPUT OUTPUT"
// as a thumbnailer entry passes them, with SIZE a decimal number from kMinSize to kMaxSize. The
// size may also come as "-sSIZE", "--size SIZE" or "--size=SIZE"; a later size replaces an
// earlier one.
ParsedThumbnailOptions ParseThumbnailOptions(std::span<const std::string> args);

// Runs one call of tarnwell-thumbnail with the arguments after the program name: --help and
// --version to `out`; every failure as one line "tarnwell-thumbnail: ..." on `err`, a usage
// error followed by a hint line. The map is loaded as the editor opens it; the PNG replaces
// OUTPUT only once it is complete, and a failure leaves no file behind. Returns the exit
// status: 0 written (or help, version), 1 not loaded or not written, 2 usage error.
int RunThumbnailCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The main() of tarnwell-thumbnail: RunThumbnailCommand on the standard streams.
int ThumbnailMain(int argc, char** argv);
