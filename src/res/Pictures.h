#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace res {

// A picture drawn as text: one row of letters per pixel row, one letter per pixel. The
// letters name the 16 colours of the standard palette:
//   k black  r maroon  g green  y olive   n navy  p purple  t teal  s silver
//   d grey   R red     G lime   Y yellow  B blue  M fuchsia C aqua  w white
// and "." is the transparent background.
struct PictureResource {
    int width;
    int height;
    std::span<const std::string_view> rows;
};

// Toolbar image `index` (0 ... 7, in the order of the toolbar strip), 16 x 15 pixels;
// an empty picture for any other index.
PictureResource ToolbarImage(int index);

// Icon 128 (the application) or 129 (its documents), 32 x 32 pixels; an empty picture for
// any other id.
PictureResource IconPicture(unsigned id);

// The colour of a palette letter as 0xAARRGGBB, opaque; 0 (transparent) for "." and for
// a letter outside the palette.
std::uint32_t PaletteColour(char letter);

// The pixels row by row, left to right, as 0xAARRGGBB; the background has alpha 0.
std::vector<std::uint32_t> ToArgb32(const PictureResource& picture);

}  // namespace res
