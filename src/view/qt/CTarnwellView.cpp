#include "CTarnwellView.h"

#include <QImage>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "model/CTarnwellDoc.h"
#include "view/FrameFitting.h"
#include "view/MapPainter.h"

CTarnwellView::CTarnwellView(CTarnwellDoc& document, QWidget* parent)
    : ViewWindow(document, parent), m_stroke(*this) {}

CTarnwellDoc* CTarnwellView::GetDocument() {
    return static_cast<CTarnwellDoc*>(ViewWindow::GetDocument());
}

void CTarnwellView::OnInitialUpdate() {
    ViewWindow::OnInitialUpdate();
    FitFrameToMap();
}

namespace {

// Lays the frame out for its current size before returning, so that the view's size can
// be measured at once: without this a hidden window keeps its old layout until shown.
void SettleLayout(QWidget& frame) {
    if (QLayout* layout = frame.layout()) {
        layout->invalidate();
        layout->activate();
    }
}

// Lays the frame's menu bar, bars and view out as they would be in a frame of `size`,
// without resizing the window: a window manager that saw the intermediate size could move
// the window to keep it on the screen.
void LayOutAs(QWidget& frame, QSize size) {
    QLayout* layout = frame.layout();
    if (layout == nullptr) {
        return;
    }
    QRect area(QPoint(0, 0), size);
    QWidget* menuBar = layout->menuBar();
    if (menuBar != nullptr && !menuBar->isHidden()) {
        int height = menuBar->heightForWidth(size.width());
        if (height < 0) {
            height = menuBar->sizeHint().height();
        }
        menuBar->setGeometry(0, 0, size.width(), height);
        area.setTop(height);
    }
    layout->setGeometry(area);
}

}  // namespace

void CTarnwellView::FitFrameToMap() {
    QWidget* frame = window();
    if (frame == this) {
        return;
    }
    const QPoint position = frame->pos();
    // Bars that moved or changed orientation since the last layout take their new shape
    // first; the probe then measures them as they are.
    SettleLayout(*frame);
    LayOutAs(*frame, QSize(FIT_PROBE_SIZE.cx, FIT_PROBE_SIZE.cy));
    const QSize client = GetClientSize();
    const ViewSize fitted = FitFrameSize({client.width(), client.height()});
    frame->setFixedSize(fitted.cx, fitted.cy);
    SettleLayout(*frame);
    if (frame->pos() != position) {
        frame->move(position);
    }
}

void CTarnwellView::OnDraw(QPainter& painter) {
    const CTarnwellDoc* document = GetDocument();
    const QSize client = GetClientSize();
    if (document == nullptr || client.isEmpty()) {
        return;
    }
    QImage image(client, QImage::Format_RGB32);
    if (image.isNull()) {
        return;
    }
    MapPainter::Paint(document->m_map, reinterpret_cast<std::uint32_t*>(image.bits()),
                      image.width(), image.height(), image.bytesPerLine() / 4);
    painter.drawImage(0, 0, image);
}

void CTarnwellView::InvalidateRect(bool /*erase*/) {
    update();
}

// On a scaled display a position falls between whole pixels: the pixel under the pointer is
// the one the position lies in. Rounding would move a press in the right or lower half of
// a pixel on into the next one, and at a cell's edge into the next cell.
ViewPoint CTarnwellView::ClientPoint(const QMouseEvent& event) const {
    const QPointF position = EventPosition(event);
    const QPoint point = ToClient(QPoint(static_cast<int>(std::floor(position.x())),
                                         static_cast<int>(std::floor(position.y()))));
    return {point.x(), point.y()};
}

void CTarnwellView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_stroke.OnLButtonDown(0, ClientPoint(*event));
    }
    event->accept();
}

// The second press of a double click is a press like any other.
void CTarnwellView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void CTarnwellView::mouseMoveEvent(QMouseEvent* event) {
    // The release of this stroke went elsewhere; the stroke is over.
    if (m_stroke.IsDragging() && (event->buttons() & Qt::LeftButton) == 0) {
        m_stroke.OnCaptureLost();
    }
    m_stroke.OnMouseMove(0, ClientPoint(*event));
    event->accept();
}

void CTarnwellView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_stroke.OnLButtonUp(0, ClientPoint(*event));
    }
    event->accept();
}

bool CTarnwellView::event(QEvent* event) {
    // Another window (a dialog, another program) took the activation and the pointer with
    // it, or a grab of another widget took the pointer.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::UngrabMouse) {
        m_stroke.OnCaptureLost();
    }
    return ViewWindow::event(event);
}
