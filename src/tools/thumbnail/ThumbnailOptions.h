#pragma once

#include <span>
#include <string>
#include <vector>

#include "tools/ToolProgram.h"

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

// tarnwell-thumbnail as the console core runs it: its options, the check of a call and its
// texts.
extern const ToolProgram<ThumbnailOptions> kThumbnailProgram;

// Parses the arguments after the program name as ParseToolOptions does: "-s SIZE INPUT OUTPUT"
// as a thumbnailer entry passes them, with SIZE a decimal number from kMinSize to kMaxSize. The
// size may also come as "-sSIZE", "--size SIZE" or "--size=SIZE"; a later size replaces an
// earlier one.
inline ParsedThumbnailOptions ParseThumbnailOptions(std::span<const std::string> args) {
    return ParseToolOptions(kThumbnailProgram, args);
}
