/*
 * Merges two changed maps against their common base, one cell at a time.
 */
#include "CellMerge.h"

CellMap MergeCells(const CellMap& base, const CellMap& ours, const CellMap& theirs) {
    CellMap merged{};
    for (std::size_t n = 0; n < merged.size(); ++n) {
        merged[n] = MergeCell(base[n], ours[n], theirs[n]);
    }
    return merged;
}
