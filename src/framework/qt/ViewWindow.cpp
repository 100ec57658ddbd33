#include "ViewWindow.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <array>

#include "PointerPosition.h"
#include "QtText.h"
#include "framework/Document.h"
#include "framework/ResourceStrings.h"
#include "framework/StandardIds.h"

namespace fw {

namespace {

constexpr std::array<CommandEntry<ViewWindow>, 1> kCommandMap{{
    {ID_NEXT_PANE, ID_PREV_PANE, nullptr, &ViewWindow::OnUpdateNextPaneMenu},
}};

}  // namespace

ViewWindow::ViewWindow(Document& document, QWidget* parent)
    : QFrame(parent), m_document(&document) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // A screen reader's user reaches the view with Tab and hears its name and description,
    // the tooltip and prompt parts of the string with the pane's id.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(ToQString(Tooltip(AFX_IDW_PANE_FIRST)));
    setAccessibleDescription(ToQString(Prompt(AFX_IDW_PANE_FIRST)));
}

QPointF ViewWindow::GetClientDeviceOrigin() const {
    return QPointF(mapTo(window(), contentsRect().topLeft())) * devicePixelRatioF();
}

QPointF ViewWindow::EventPosition(const QMouseEvent& event) const {
    const QPointF position = event.position();
    const QWidget* top = window();
    // Whole pixels are device pixels, or a position that already holds its fraction.
    if (devicePixelRatioF() == 1.0 || position != QPointF(position.toPoint()) || top == nullptr) {
        return position;
    }
    const std::optional<QPointF> pointer = PointerPosition::InWindow(*top);
    if (!pointer) {
        return position;
    }
    const QPointF exact = mapFrom(top, *pointer);
    // The pointer has moved on since the event: the event's own position stands.
    return exact.toPoint() == position.toPoint() ? exact : position;
}

void ViewWindow::OnInitialUpdate() {
    update();
}

bool ViewWindow::OnCmdMsg(CommandId id, CmdMsg kind, CmdUI* ui) {
    if (DispatchCommandMap<ViewWindow>(*this, kCommandMap, id, kind, ui)) {
        return true;
    }
    return m_document != nullptr && m_document->OnCmdMsg(id, kind, ui);
}

void ViewWindow::OnUpdateNextPaneMenu(CmdUI& ui) {
    ui.Enable(false);
}

void ViewWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect client = contentsRect();
    // The paint's own region too: a view that writes the window's pixels itself, past the
    // painter, learns from the clip where it may write.
    painter.setClipRegion(event->region().intersected(client));
    painter.translate(client.topLeft());
    OnDraw(painter);
}

}  // namespace fw
