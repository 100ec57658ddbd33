#include "ViewWindow.h"

#include <QPainter>
#include <array>

#include "framework/Document.h"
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

void ViewWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect client = contentsRect();
    painter.setClipRect(client);
    painter.translate(client.topLeft());
    OnDraw(painter);
}

}  // namespace fw
