#pragma once

#include <array>
#include <cstddef>

// Cells per row and rows per map; a map is always this size.
inline constexpr int MAP_SIZE = 30;
inline constexpr int MAP_CELLS = MAP_SIZE * MAP_SIZE;

// One map: element row * MAP_SIZE + column, true for a set cell.
using CellMap = std::array<bool, MAP_CELLS>;

// The element of the cell in `col` and `row`, both 0 ... MAP_SIZE - 1.
constexpr std::size_t CellIndex(int col, int row) {
    return static_cast<std::size_t>(row) * MAP_SIZE + static_cast<std::size_t>(col);
}
