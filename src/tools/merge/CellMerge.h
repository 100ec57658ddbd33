#pragma once

#include <cstddef>

#include "model/CellMap.h"

// The three-way merge of one cell: the value of the side that changed it from `base`, or the
// common value. A cell has two states, so where both sides changed it they agree, and every
// combination has exactly one answer.
constexpr bool MergeCell(bool base, bool ours, bool theirs) {
    return ours != base ? ours : theirs;
}

// MergeCell for every cell of the three maps.
inline CellMap MergeCells(const CellMap& base, const CellMap& ours, const CellMap& theirs) {
    CellMap merged{};
    for (std::size_t n = 0; n < merged.size(); ++n) {
        merged[n] = MergeCell(base[n], ours[n], theirs[n]);
    }
    return merged;
}
