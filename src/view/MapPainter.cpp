#include "MapPainter.h"

#include <algorithm>

#include "ViewGeometry.h"

namespace {

void FillRect(std::uint32_t* pixels, std::ptrdiff_t stride, int left, int top, int right,
              int bottom, std::uint32_t colour) {
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = pixels + y * stride;
        std::fill(row + left, row + right, colour);
    }
}

}  // namespace

void MapPainter::Paint(const CellMap& cells, std::uint32_t* pixels, int width, int height,
                       std::ptrdiff_t stride) {
    if (width <= 0 || height <= 0) {
        return;
    }
    FillRect(pixels, stride, 0, 0, width, height, kClearColour);
    for (int r = 0; r < MAP_SIZE; ++r) {
        const int top = r * CELL_PIXELS;
        if (top >= height) {
            break;
        }
        const int bottom = std::min(top + CELL_PIXELS, height);
        for (int c = 0; c < MAP_SIZE; ++c) {
            const int left = c * CELL_PIXELS;
            if (left >= width) {
                break;
            }
            if (cells[static_cast<std::size_t>(r * MAP_SIZE + c)]) {
                FillRect(pixels, stride, left, top, std::min(left + CELL_PIXELS, width), bottom,
                         kSetColour);
            }
        }
    }
}

void MapPainter::Paint(const CellMap& cells, PixelImage& image) {
    Paint(cells, image.GetBits(), image.GetWidth(), image.GetHeight(), image.GetWidth());
}
