#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace fw {
class File;
}

// A failure of the image library itself (not of the file being written), with its text.
class PngError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Fills `row` with the `width` grey levels of row `y`, rows asked for top to bottom.
using GreyRowSource = std::function<void(int y, std::uint8_t* row)>;

// Writes a `width` x `height` opaque 8-bit greyscale PNG to `file`, one row at a time, and
// leaves the file open for the caller to close (commit) or abort. A failure of the file
// raises its own exception (FileException); one of the image library raises PngError.
// width, height >= 1.
void WriteGreyPng(fw::File& file, int width, int height, const GreyRowSource& rows);
