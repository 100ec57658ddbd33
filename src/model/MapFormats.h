#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "CellMap.h"

// The map's two forms, as functions of its cells alone.

// The map file: one byte a cell in index order, 0x01 for a set cell and 0x00 for a clear one.
using MapFileBytes = std::array<std::uint8_t, MAP_CELLS>;

MapFileBytes EncodeMapFile(const CellMap& cells);

// Sets the first `bytes.size()` cells (MAP_CELLS at most; bytes beyond are ignored) from the
// map file's bytes, any non-zero byte a set cell; the cells after them keep their values.
void DecodeMapFile(std::span<const std::uint8_t> bytes, CellMap& cells);

// The export for the game: "<map>", the MAP_CELLS cell digits joined by ",", "</map>", "\n".
std::string FormatMapXml(const CellMap& cells);
