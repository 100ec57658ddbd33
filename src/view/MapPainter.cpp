#include "MapPainter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "ViewGeometry.h"

namespace {

std::uint32_t* Row(std::uint32_t* pixels, std::ptrdiff_t stride, int y) {
    return pixels + y * stride;
}

// Where each cell begins along one axis, in device pixels from 0 up to `count`: cell c covers
// [edges[c], edges[c + 1]), and the map ends at edges[MAP_SIZE].
using CellEdges = std::array<int, MAP_SIZE + 1>;

CellEdges EdgesAlong(const DevicePixelGrid& grid, int count) {
    CellEdges edges{};
    for (int c = 0; c <= MAP_SIZE; ++c) {
        edges[static_cast<std::size_t>(c)] =
            std::clamp(grid.FirstDevicePixel(c * CELL_PIXELS), 0, count);
    }
    return edges;
}

// The first device row of cell row `r`: each cell's run in its colour, then the clear strip
// right of the map.
void PaintBandLine(const CellMap& cells, int r, const CellEdges& columns, int width,
                   std::uint32_t* line) {
    for (int c = 0; c < MAP_SIZE; ++c) {
        const auto i = static_cast<std::size_t>(c);
        std::fill(line + columns[i], line + columns[i + 1],
                  cells[CellIndex(c, r)] ? MapPainter::kSetColour : MapPainter::kClearColour);
    }
    std::fill(line + columns[MAP_SIZE], line + width, MapPainter::kClearColour);
}

// Fills rows top + 1 ... bottom - 1 with the pixels of row `top`: every row of a band of
// cells, and every row below the map, is the same as its first, and copying whole rows is
// far cheaper than painting them pixel by pixel.
void RepeatRow(std::uint32_t* pixels, std::ptrdiff_t stride, int top, int bottom, int width) {
    const std::uint32_t* first = Row(pixels, stride, top);
    for (int y = top + 1; y < bottom; ++y) {
        std::memcpy(Row(pixels, stride, y), first, static_cast<std::size_t>(width) * 4);
    }
}

}  // namespace

void MapPainter::Paint(const CellMap& cells, std::uint32_t* pixels, int width, int height,
                       std::ptrdiff_t stride, const DevicePixelGrid& across,
                       const DevicePixelGrid& down) {
    if (width <= 0 || height <= 0) {
        return;
    }
    const CellEdges columns = EdgesAlong(across, width);
    const CellEdges rows = EdgesAlong(down, height);
    for (int r = 0; r < MAP_SIZE; ++r) {
        const int top = rows[static_cast<std::size_t>(r)];
        const int bottom = rows[static_cast<std::size_t>(r) + 1];
        if (top < bottom) {
            PaintBandLine(cells, r, columns, width, Row(pixels, stride, top));
            RepeatRow(pixels, stride, top, bottom, width);
        }
    }
    if (const int mapEnd = rows[MAP_SIZE]; mapEnd < height) {
        std::fill_n(Row(pixels, stride, mapEnd), width, kClearColour);
        RepeatRow(pixels, stride, mapEnd, height, width);
    }
}

void MapPainter::Paint(const CellMap& cells, std::uint32_t* pixels, int width, int height,
                       std::ptrdiff_t stride) {
    const DevicePixelGrid unscaled(1.0, 0.0);
    Paint(cells, pixels, width, height, stride, unscaled, unscaled);
}

void MapPainter::Paint(const CellMap& cells, PixelImage& image) {
    Paint(cells, image.GetBits(), image.GetWidth(), image.GetHeight(), image.GetWidth());
}
