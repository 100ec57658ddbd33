#pragma once

#include "model/CellMap.h"

// The edge of one cell on the screen, and of the whole drawn map, in pixels.
inline constexpr int CELL_PIXELS = 15;
inline constexpr int MAP_PIXELS = MAP_SIZE * CELL_PIXELS;

// A position in the view's client area: pixels, x to the right and y downwards. Positions
// left of or above the area are negative while the pointer is grabbed.
struct ViewPoint {
    int x = 0;
    int y = 0;
};

// A width and a height in pixels.
struct ViewSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const ViewSize&, const ViewSize&) = default;
};
