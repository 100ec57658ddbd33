#pragma once

#include <span>
#include <string>

// What one call of tarnwell-thumbnail asks for.
struct ThumbnailOptions {
    enum class Action { run, help, version };

    static constexpr int kMinSize = 1;
    static constexpr int kMaxSize = 4096;

    Action action = Action::run;
    int size = 0;        // -s: the edge of the picture in pixels; 0 until given
    std::string input;   // the map file
    std::string output;  // the PNG file
};

// The options, or the usage error that stops the call.
struct ParsedThumbnailOptions {
    ThumbnailOptions options;
    std::string error;  // empty when the call may go on
};

// Parses the arguments after the program name: "-s SIZE INPUT OUTPUT" as a thumbnailer
// entry passes them, with SIZE a decimal number from kMinSize to kMaxSize. Options and file
// names may come in any order until "--", after which every argument is a file name. The
// size may also come as "-sSIZE", "--size SIZE" or "--size=SIZE"; a later size replaces an
// earlier one. The first of --help, --version or an error decides the call.
ParsedThumbnailOptions ParseThumbnailOptions(std::span<const std::string> args);
