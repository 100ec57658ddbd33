/*
 * Turns pointer events over a floating bar's edge band into calls of Reshape. A press in the band
 * records the edges, the pointer and the bar's geometry; each move works out a requested rectangle
 * from those records, and a release clears the edges. A non-empty m_edges is the sign of a drag
 * under way, which the hover, move and release steps all rely on. Events outside the band pass
 * through, so the bar can still be dragged by its handle.
 */
#include "FloatingBarSizer.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QToolBar>
#include <algorithm>
#include <array>
#include <utility>

#include "FloatingBarContents.h"

namespace fw {

namespace {

// The cursor over each edge and corner of the band.
const std::array<std::pair<Qt::Edges, Qt::CursorShape>, 8> kCursors{{
    {Qt::LeftEdge, Qt::SizeHorCursor},
    {Qt::RightEdge, Qt::SizeHorCursor},
    {Qt::TopEdge, Qt::SizeVerCursor},
    {Qt::BottomEdge, Qt::SizeVerCursor},
    {Qt::TopEdge | Qt::LeftEdge, Qt::SizeFDiagCursor},
    {Qt::BottomEdge | Qt::RightEdge, Qt::SizeFDiagCursor},
    {Qt::TopEdge | Qt::RightEdge, Qt::SizeBDiagCursor},
    {Qt::BottomEdge | Qt::LeftEdge, Qt::SizeBDiagCursor},
}};

const std::array<QEvent::Type, 4> kPointerEvents{QEvent::HoverMove, QEvent::MouseButtonPress,
                                                 QEvent::MouseMove, QEvent::MouseButtonRelease};

// The match is exact, so a corner finds its own two-edge entry and not that of a single edge.
// Combinations outside the table, such as left and right together on a bar narrower than two
// bands, get the arrow.
Qt::CursorShape CursorFor(Qt::Edges edges) {
    for (const auto& [cursorEdges, shape] : kCursors) {
        if (cursorEdges == edges) {
            return shape;
        }
    }
    return Qt::ArrowCursor;
}

}  // namespace

FloatingBarSizer::FloatingBarSizer(QToolBar& bar, FloatingBarContents& contents)
    : QObject(&bar), m_bar(bar), m_contents(contents) {
    bar.installEventFilter(this);
}

bool FloatingBarSizer::eventFilter(QObject* watched, QEvent* event) {
    // The pointer's events come first: only they are asked about the bar, and none reaches
    // a bar that is being destroyed.
    const bool pointer = std::find(kPointerEvents.begin(), kPointerEvents.end(), event->type()) !=
                         kPointerEvents.end();
    if (!pointer || watched != &m_bar || !m_bar.isFloating() || !m_contents.IsWrapped()) {
        return false;
    }
    // True ends the event here: neither the bar nor the filters installed on it earlier see it.
    return OnPointer(*event);
}

bool FloatingBarSizer::OnPointer(QEvent& event) {
    if (event.type() == QEvent::HoverMove) {
        return OnHover(static_cast<QHoverEvent&>(event).position().toPoint());
    }
    const auto& mouse = static_cast<QMouseEvent&>(event);
    if (event.type() == QEvent::MouseButtonPress) {
        return mouse.button() == Qt::LeftButton &&
               OnPress(mouse.position().toPoint(), mouse.globalPosition().toPoint());
    }
    if (event.type() == QEvent::MouseMove) {
        return OnDrag(mouse.globalPosition().toPoint());
    }
    // The release: the bar's own handling follows, and with it its placement on the screen.
    m_edges = {};
    return false;
}

// With a band of 4 and a bar 200 wide, x from 0 to 3 is the left edge and from 196 to 199 the
// right. Each side is tested on its own, so the point (2, 1) gives left and top, a corner.
Qt::Edges FloatingBarSizer::EdgesAt(QPoint position) const {
    const int band = FloatingBarContents::kEdgeBand;
    Qt::Edges edges;
    edges.setFlag(Qt::LeftEdge, position.x() < band);
    edges.setFlag(Qt::RightEdge, position.x() >= m_bar.width() - band);
    edges.setFlag(Qt::TopEdge, position.y() < band);
    edges.setFlag(Qt::BottomEdge, position.y() >= m_bar.height() - band);
    return edges;
}

bool FloatingBarSizer::OnHover(QPoint position) {
    // During a drag the cursor stays that of the grabbed edge, even where the pointer has run
    // ahead of the bar.
    if (m_edges != Qt::Edges()) {
        return true;
    }
    const Qt::Edges edges = EdgesAt(position);
    if (edges == Qt::Edges()) {
        // The bar's own: the move cursor over its handle, none elsewhere.
        return false;
    }
    m_bar.setCursor(CursorFor(edges));
    return true;
}

bool FloatingBarSizer::OnPress(QPoint position, QPoint global) {
    // Assigned even when the press misses the band: the empty value lets the moves that follow
    // reach the bar.
    m_edges = EdgesAt(position);
    if (m_edges == Qt::Edges()) {
        return false;
    }
    // Kept in screen coordinates, because a drag of the left or top edge moves the bar, and
    // positions relative to it would shift along.
    m_pressed = global;
    m_started = m_bar.geometry();
    return true;
}

bool FloatingBarSizer::OnDrag(QPoint global) {
    if (m_edges == Qt::Edges()) {
        return false;
    }
    // Measured from the press and not from the previous move: the bar jumps between wrapped
    // shapes, and adding up steps from its actual size would lose the movement in between. A bar
    // at 100 and 200 wide, dragged 30 to the left by its left edge, requests a left of 70 and a
    // width of 230.
    const QPoint moved = global - m_pressed;
    QRect requested = m_started;
    if ((m_edges & Qt::LeftEdge) != 0) {
        requested.setLeft(m_started.left() + moved.x());
    }
    if ((m_edges & Qt::RightEdge) != 0) {
        requested.setRight(m_started.right() + moved.x());
    }
    if ((m_edges & Qt::TopEdge) != 0) {
        requested.setTop(m_started.top() + moved.y());
    }
    if ((m_edges & Qt::BottomEdge) != 0) {
        requested.setBottom(m_started.bottom() + moved.y());
    }
    m_contents.Reshape(requested, m_edges);
    return true;
}

}  // namespace fw
