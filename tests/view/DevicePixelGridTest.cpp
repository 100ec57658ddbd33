#include "view/DevicePixelGrid.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "view/MapPainter.h"
#include "view/ViewGeometry.h"

namespace {

// The map column that device pixel `device` shows.
int CellAt(const DevicePixelGrid& grid, int device) {
    return grid.PixelOf(device) / CELL_PIXELS;
}

// The first and last device pixel of a cell, worked out by hand from the centre rule: a
// device pixel d belongs to the cell whose span [15 c s, 15 (c + 1) s) holds d + 0.5.
struct CellSpan {
    double scale;
    int cell;
    int first;
    int last;
};

constexpr CellSpan kSpans[] = {
    {1.0, 0, 0, 14},     {1.0, 1, 15, 29},     {1.0, 29, 435, 449},   {1.25, 0, 0, 18},
    {1.25, 1, 19, 36},   {1.25, 5, 94, 111},   {1.25, 28, 525, 543},  {1.25, 29, 544, 561},
    {1.5, 0, 0, 21},     {1.5, 1, 22, 44},     {1.5, 29, 652, 674},   {1.75, 0, 0, 25},
    {1.75, 1, 26, 51},   {1.75, 29, 761, 786}, {2.0, 0, 0, 29},       {2.0, 1, 30, 59},
    {2.0, 29, 870, 899}, {2.5, 0, 0, 36},      {2.5, 1, 37, 74},      {2.5, 29, 1087, 1124},
    {3.0, 0, 0, 44},     {3.0, 1, 45, 89},     {3.0, 29, 1305, 1349},
};

TEST(DevicePixelGrid, FirstAndLastDevicePixelOfBorderAndInteriorCells) {
    for (const CellSpan& span : kSpans) {
        const DevicePixelGrid grid(span.scale, 0.0);
        const std::string where =
            "scale " + std::to_string(span.scale) + ", cell " + std::to_string(span.cell);
        EXPECT_EQ(grid.FirstDevicePixel(span.cell * CELL_PIXELS), span.first) << where;
        EXPECT_EQ(grid.FirstDevicePixel((span.cell + 1) * CELL_PIXELS) - 1, span.last) << where;
        EXPECT_EQ(CellAt(grid, span.first), span.cell) << where;
        EXPECT_EQ(CellAt(grid, span.last), span.cell) << where;
        EXPECT_EQ(CellAt(grid, span.last + 1), span.cell + 1) << where;
        if (span.cell > 0) {
            EXPECT_EQ(CellAt(grid, span.first - 1), span.cell - 1) << where;
        }
    }
}

TEST(DevicePixelGrid, AFractionalOriginMovesEveryEdgeWithIt) {
    // A view whose client area begins a quarter into device pixel 71, as at 1.25 a view 57
    // pixels down does: device pixel 71 has its centre inside the area.
    const DevicePixelGrid grid(1.25, 71.25);
    EXPECT_EQ(grid.PixelOf(70), -1);
    EXPECT_EQ(grid.PixelOf(71), 0);
    EXPECT_EQ(grid.FirstDevicePixel(0), 71);
    EXPECT_EQ(grid.FirstDevicePixel(5 * CELL_PIXELS), 71 + 94);
    const DevicePixelGrid shifted = grid.From(71);
    EXPECT_EQ(shifted.PixelOf(0), 0);
    EXPECT_EQ(shifted.FirstDevicePixel(5 * CELL_PIXELS), 94);
}

TEST(DevicePixelGrid, PositionsBeforeTheAreaAreNegativePixels) {
    const DevicePixelGrid grid(2.0, 10.0);
    EXPECT_EQ(grid.PixelOf(9), -1);
    EXPECT_EQ(grid.PixelOf(8), -1);
    EXPECT_EQ(grid.PixelOf(7), -2);
}

// The painter shows in every device pixel the cell that hit testing finds there.
TEST(DevicePixelGrid, PainterShowsTheCellThatHitTestingFinds) {
    std::mt19937 random(20261219);
    CellMap cells{};
    for (auto& cell : cells) {
        cell = random() % 2 == 0;
    }
    for (const double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        for (const double origin : {0.0, 0.25, 0.5, -0.25}) {
            const DevicePixelGrid grid(scale, origin);
            const int size = grid.FirstDevicePixel(MAP_PIXELS) + 3;
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size));
            MapPainter::Paint(cells, pixels.data(), size, size, size, grid, grid);
            int wrong = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const int px = grid.PixelOf(x);
                    const int py = grid.PixelOf(y);
                    const bool inside = px >= 0 && py >= 0 && px < MAP_PIXELS && py < MAP_PIXELS;
                    const bool set = inside && cells[CellIndex(px / CELL_PIXELS, py / CELL_PIXELS)];
                    const std::uint32_t expected =
                        set ? MapPainter::kSetColour : MapPainter::kClearColour;
                    wrong += pixels[static_cast<std::size_t>(y * size + x)] != expected ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0) << "scale " << scale << ", origin " << origin;
        }
    }
}

}  // namespace
