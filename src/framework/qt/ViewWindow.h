#pragma once

#include <QFrame>
#include <QPoint>
#include <QSize>

#include "framework/CmdTarget.h"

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
