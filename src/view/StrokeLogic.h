#pragma once

#include <cstdint>

#include "StrokeSurroundings.h"
#include "ViewGeometry.h"

// Editing with the left button: a press flips the interior cell under the pointer and
// starts a stroke; every move during the stroke into another interior cell flips that
// one; the release ends the stroke. The border ring never changes. Each flip is followed
// by the document's SetModifiedFlag(true) and one invalidation of the whole view.
class StrokeLogic {
  public:
    explicit StrokeLogic(StrokeSurroundings& surroundings) : m_surroundings(surroundings) {}

    // The key-and-button flags are accepted as the window system delivers them; the
    // stroke rules do not depend on them.
    void OnLButtonDown(unsigned nFlags, ViewPoint point);
    void OnMouseMove(unsigned nFlags, ViewPoint point);
    void OnLButtonUp(unsigned nFlags, ViewPoint point);
    // Another window took the pointer: the stroke ends as a release would end it, and no
    // move flips a cell until the next press.
    void OnCaptureLost();

    bool IsDragging() const noexcept { return m_bDragging; }
    std::int32_t GetLastCol() const noexcept { return m_nLastCol; }
    std::int32_t GetLastRow() const noexcept { return m_nLastRow; }

    // The cell of a pixel position: division truncating toward zero, so -14 is column 0.
    static constexpr std::int32_t CellOf(int pixel) { return pixel / CELL_PIXELS; }
    // Columns and rows 1 ... MAP_SIZE - 2; the ring outside them is never edited.
    static constexpr bool IsEditable(std::int32_t col, std::int32_t row) {
        return col > 0 && col < MAP_SIZE - 1 && row > 0 && row < MAP_SIZE - 1;
    }

  private:
    void Step(ViewPoint point);
    void EndStroke();

    StrokeSurroundings& m_surroundings;
    bool m_bDragging = false;
    std::int32_t m_nLastCol = -1;
    std::int32_t m_nLastRow = -1;
};
