#include "MapPainter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ViewGeometry.h"

namespace {

std::uint32_t* Row(std::uint32_t* pixels, std::ptrdiff_t stride, int y) {
    return pixels + y * stride;
}

// Fills rows top + 1 ... bottom - 1 with the pixels of row `top`: every row of a band of
// cells, and every row below the map, is the same as its first, and copying whole rows is
// far cheaper than filling them pixel by pixel.
void RepeatRow(std::uint32_t* pixels, std::ptrdiff_t stride, int top, int bottom, int width) {
    const std::uint32_t* first = Row(pixels, stride, top);
    for (int y = top + 1; y < bottom; ++y) {
        std::memcpy(Row(pixels, stride, y), first, static_cast<std::size_t>(width) * 4);
    }
}

// One pixel row of a cell in one colour. Copying these fixed 15 pixels compiles to a few wide
// stores, where a fill of a run whose length is known only at run time goes pixel by pixel.
using CellLine = std::array<std::uint32_t, CELL_PIXELS>;

constexpr CellLine MakeCellLine(std::uint32_t colour) {
    CellLine line{};
    line.fill(colour);
    return line;
}

constexpr CellLine kSetLine = MakeCellLine(MapPainter::kSetColour);
constexpr CellLine kClearLine = MakeCellLine(MapPainter::kClearColour);

// Writes the first pixel row of cell row `r` across `width` pixels, each pixel once: whole
// cells, then the part of a cell that the image's edge cuts, then the clear strip right of
// the map.
void PaintBandLine(const CellMap& cells, int r, std::uint32_t* line, int width) {
    const int mapEnd = std::min(width, MAP_PIXELS);
    const int wholeCells = mapEnd / CELL_PIXELS;
    std::uint32_t* out = line;
    for (int c = 0; c < wholeCells; ++c, out += CELL_PIXELS) {
        const CellLine& cell = cells[CellIndex(c, r)] ? kSetLine : kClearLine;
        std::memcpy(out, cell.data(), sizeof cell);
    }
    if (const int cut = wholeCells * CELL_PIXELS; cut < mapEnd) {
        const bool set = cells[CellIndex(wholeCells, r)];
        std::fill(line + cut, line + mapEnd,
                  set ? MapPainter::kSetColour : MapPainter::kClearColour);
    }
    std::fill(line + mapEnd, line + width, MapPainter::kClearColour);
}

}  // namespace

void MapPainter::Paint(const CellMap& cells, std::uint32_t* pixels, int width, int height,
                       std::ptrdiff_t stride) {
    if (width <= 0 || height <= 0) {
        return;
    }
    const int mapHeight = std::min(height, MAP_PIXELS);
    for (int top = 0; top < mapHeight; top += CELL_PIXELS) {
        PaintBandLine(cells, top / CELL_PIXELS, Row(pixels, stride, top), width);
        RepeatRow(pixels, stride, top, std::min(top + CELL_PIXELS, mapHeight), width);
    }
    if (mapHeight < height) {
        std::fill_n(Row(pixels, stride, mapHeight), width, kClearColour);
        RepeatRow(pixels, stride, mapHeight, height, width);
    }
}

void MapPainter::Paint(const CellMap& cells, PixelImage& image) {
    Paint(cells, image.GetBits(), image.GetWidth(), image.GetHeight(), image.GetWidth());
}
