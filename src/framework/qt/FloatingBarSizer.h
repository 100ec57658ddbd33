#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QToolBar;

namespace fw {

class FloatingBarContents;

// Lets the user reshape a floating toolbar by dragging its edges, as a tool window's sizing
// border: over the edge band the pointer shows the resize cursor of that edge or corner, and
// a drag with the left button gives the bar the shape of its contents that fits (Reshape).
class FloatingBarSizer : public QObject {
  public:
    // Watches `bar`, whose floating `contents` it reshapes, and is owned by it.
    FloatingBarSizer(QToolBar& bar, FloatingBarContents& contents);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The edges of the floating bar whose band holds `position`, in the bar's coordinates.
    Qt::Edges EdgesAt(QPoint position) const;
    // A hover, press, move or release on the floating bar; true when it was the sizer's.
    bool OnPointer(QEvent& event);
    bool OnHover(QPoint position);
    bool OnPress(QPoint position, QPoint global);
    bool OnDrag(QPoint global);

    QToolBar& m_bar;
    FloatingBarContents& m_contents;
    // The drag under way: its edges (none when there is no drag), where it began, and the
    // bar's geometry then.
    Qt::Edges m_edges;
    QPoint m_pressed;
    QRect m_started;
};

}  // namespace fw
