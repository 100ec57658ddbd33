#include "MapPainter.h"

#include <algorithm>
#include <cstring>

#include "ViewGeometry.h"

namespace {

std::uint32_t* Row(std::uint32_t* pixels, std::ptrdiff_t stride, int y) {
    return pixels + y * stride;
}

// Fills rows top ... bottom - 1 with the pixels of row `top`: every row of a square, or of
// the image, is the same as its first, and copying whole rows is far cheaper than filling
// them pixel by pixel.
void RepeatRow(std::uint32_t* pixels, std::ptrdiff_t stride, int top, int bottom, int width) {
    const std::uint32_t* first = Row(pixels, stride, top);
    for (int y = top + 1; y < bottom; ++y) {
        std::memcpy(Row(pixels, stride, y), first, static_cast<std::size_t>(width) * 4);
    }
}

}  // namespace

void MapPainter::Paint(const CellMap& cells, std::uint32_t* pixels, int width, int height,
                       std::ptrdiff_t stride) {
    if (width <= 0 || height <= 0) {
        return;
    }
    std::fill_n(pixels, width, kClearColour);
    RepeatRow(pixels, stride, 0, height, width);

    const int mapWidth = std::min(width, MAP_PIXELS);
    for (int r = 0; r < MAP_SIZE && r * CELL_PIXELS < height; ++r) {
        const int top = r * CELL_PIXELS;
        std::uint32_t* line = Row(pixels, stride, top);
        bool anySet = false;
        for (int c = 0; c < MAP_SIZE && c * CELL_PIXELS < width; ++c) {
            if (cells[CellIndex(c, r)]) {
                const int left = c * CELL_PIXELS;
                std::fill(line + left, line + std::min(left + CELL_PIXELS, width), kSetColour);
                anySet = true;
            }
        }
        if (anySet) {
            RepeatRow(pixels, stride, top, std::min(top + CELL_PIXELS, height), mapWidth);
        }
    }
}

void MapPainter::Paint(const CellMap& cells, PixelImage& image) {
    Paint(cells, image.GetBits(), image.GetWidth(), image.GetHeight(), image.GetWidth());
}
