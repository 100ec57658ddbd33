#pragma once

#include <string>

#include "model/CellMap.h"

struct MapLoad;

// The map as text for people and line-based tools: one line per row, top row first, each
// the row's number (two digits, 00 at the top, as in row * MAP_SIZE + column), a space and
// the row's MAP_SIZE cells, '#' for a set cell and '.' for a clear one, every line ending in
// "\n". The number makes every line unique: a line diff can then pair each row only with
// itself and shows exactly the rows that changed (with identical rows, any alignment costs
// the same, and a diff may pair a row with another), and a character diff the cells.
std::string FormatMapText(const CellMap& cells);

// The text form of a map file as `load` found it: the rows of FormatMapText, then, where the
// file holds bytes after its 900 cells, a line that says how many (the editor reads none of
// them, but a change there is a change of the file). For a map that did not load, one line
// in place of the rows: the editor's message and the file's length where it is known.
std::string FormatLoadedMapText(const MapLoad& load);
