/*
 * Turns pointer events into flips: a press and the moves of a drag go through Step, which compares
 * the cell with the one last visited, and both ways a stroke can end clear that memory through
 * EndStroke.
 */
#include "StrokeLogic.h"

#include "model/CTarnwellDoc.h"

void StrokeLogic::Step(ViewPoint point) {
    const std::int32_t col = CellOf(point.x);
    const std::int32_t row = CellOf(point.y);
    if ((col != m_nLastCol || row != m_nLastRow) && IsEditable(col, row)) {
        CTarnwellDoc* doc = m_surroundings.GetDocument();
        bool& cell = doc->m_map[CellIndex(col, row)];
        cell = !cell;
        doc->SetModifiedFlag(true);
        m_surroundings.InvalidateRect(true);
    }
    // Stored even when nothing flipped, so leaving a cell for the border ring and returning flips
    // it again.
    m_nLastCol = col;
    m_nLastRow = row;
}

void StrokeLogic::OnLButtonDown(unsigned /*nFlags*/, ViewPoint point) {
    if (!m_bDragging) {
        m_surroundings.SetCapture();
    }
    m_bDragging = true;
    Step(point);
    m_surroundings.Default();
}

void StrokeLogic::OnMouseMove(unsigned /*nFlags*/, ViewPoint point) {
    if (m_bDragging) {
        Step(point);
    }
    m_surroundings.Default();
}

void StrokeLogic::EndStroke() {
    m_bDragging = false;
    m_nLastCol = -1;
    m_nLastRow = -1;
}

void StrokeLogic::OnLButtonUp(unsigned /*nFlags*/, ViewPoint /*point*/) {
    EndStroke();
    m_surroundings.ReleaseCapture();
    m_surroundings.Default();
}

void StrokeLogic::OnCaptureLost() {
    EndStroke();
}
