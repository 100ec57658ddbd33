#pragma once

#include <QFrame>
#include <QPoint>
#include <QPointF>
#include <QSize>

#include "framework/CmdTarget.h"

class QMouseEvent;
class QPainter;

namespace fw {

class Document;

// The base of a view: the frame's central pane, with a sunken edge around its client area,
// bound to one document for its whole life. Commands it does not answer go on to the
// document. It paints opaquely: nothing is erased before OnDraw.
class ViewWindow : public QFrame, public CmdTarget {
  public:
    explicit ViewWindow(Document& document, QWidget* parent = nullptr);

    Document* GetDocument() const noexcept { return m_document; }

    // Called by the frame each time a document is put in place; the base repaints the whole
    // view.
    virtual void OnInitialUpdate();
    // Paints the client area; `painter` has its origin at the client area's top-left and
    // is clipped to it.
    virtual void OnDraw(QPainter& painter) = 0;

    // The area inside the edge.
    QSize GetClientSize() const { return contentsRect().size(); }
    // A position in the widget as client coordinates (negative left of or above the area).
    QPoint ToClient(QPoint widgetPoint) const { return widgetPoint - contentsRect().topLeft(); }
    // The client area's top-left corner in the window's device pixels: a fraction of a pixel
    // where a scaled display puts it between two.
    QPointF GetClientDeviceOrigin() const;
    // Where a pointer event happened in the widget, to the device pixel. Qt's X11 binding
    // rounds positions on a scaled display to whole pixels, which can move them into the
    // next pixel; the window system's own position restores the fraction while the pointer
    // is still where the event was.
    QPointF EventPosition(const QMouseEvent& event) const;

    // The view's own commands, then the document's.
    bool OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) override;

    // There are no split panes to move between.
    void OnUpdateNextPaneMenu(CmdUI& ui);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Document* m_document;
};

}  // namespace fw
