#include "CTarnwellView.h"

#include <QImage>
#include <QLayout>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <cmath>

#include "model/CTarnwellDoc.h"
#include "view/DevicePixelGrid.h"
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

namespace {

// The image that the painter's strokes land in, when it is one of opaque 32-bit pixels: the
// window's back buffer while the window paints. Anything else (a pixmap, a printer, a
// picture) takes the map as an image of its own.
QImage* PixelTarget(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) {
        return nullptr;
    }
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    const bool opaque32 =
        format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
    return opaque32 && !image->isNull() ? image : nullptr;
}

// Paints the device pixels `area` of the map straight into `target`, as far as the
// painter's clip lets it: the same pixels as an image of the map drawn there, without
// filling and copying one.
void PaintInPlace(QPainter& painter, QImage& target, const CellMap& cells, QRect area,
                  const DevicePixelGrid& across, const DevicePixelGrid& down) {
    area &= target.rect();
    // Rectangle by rectangle: the clip's bounding rectangle can hold pixels of a widget that
    // lies over the view (the clip leaves those out), which must stay as they are.
    QRegion allowed(area);
    if (painter.hasClipping()) {
        allowed = QRegion();
        const QTransform toDevice = painter.deviceTransform();
        for (const QRect& part : painter.clipRegion()) {
            allowed += toDevice.mapRect(QRectF(part)).toAlignedRect() & area;
        }
    }
    const std::ptrdiff_t stride = target.bytesPerLine() / 4;
    for (const QRect& part : allowed) {
        auto* pixels =
            reinterpret_cast<std::uint32_t*>(target.bits()) + part.y() * stride + part.x();
        MapPainter::Paint(cells, pixels, part.width(), part.height(), stride, across.From(part.x()),
                          down.From(part.y()));
    }
}

}  // namespace

void CTarnwellView::OnDraw(QPainter& painter) {
    const CTarnwellDoc* document = GetDocument();
    const QSize client = GetClientSize();
    if (document == nullptr || client.isEmpty()) {
        return;
    }
    // The image has one pixel per device pixel, each showing the cell that a press on it
    // would edit, and goes to the screen unscaled.
    const qreal scale = devicePixelRatioF();
    const QTransform toDevice = painter.deviceTransform();
    const QPointF origin = toDevice.map(QPointF(0, 0));
    const DevicePixelGrid across(scale, origin.x());
    const DevicePixelGrid down(scale, origin.y());
    const QPoint first(across.FirstDevicePixel(0), down.FirstDevicePixel(0));
    const QRect area(first, QPoint(across.FirstDevicePixel(client.width()) - 1,
                                   down.FirstDevicePixel(client.height()) - 1));
    if (QImage* target = PixelTarget(painter); target != nullptr && !toDevice.isRotating()) {
        PaintInPlace(painter, *target, document->m_map, area, across, down);
        return;
    }
    QImage image(area.size(), QImage::Format_RGB32);
    if (image.isNull()) {
        return;
    }
    MapPainter::Paint(document->m_map, reinterpret_cast<std::uint32_t*>(image.bits()),
                      image.width(), image.height(), image.bytesPerLine() / 4,
                      across.From(first.x()), down.From(first.y()));
    painter.setWorldTransform(QTransform::fromTranslate(first.x(), first.y()) *
                              toDevice.inverted() * painter.worldTransform());
    // The image covers the device pixels whose centres lie in the client area, which a clip
    // to the area in view pixels could cut at a fractional edge.
    painter.setClipping(false);
    painter.drawImage(0, 0, image);
}

void CTarnwellView::InvalidateRect(bool /*erase*/) {
    update();
}

namespace {

// The device pixel that a position lies in. A position Qt gives has passed through a division
// by the scale and back, which can leave a whole device pixel a hair short of itself.
int DevicePixelAt(qreal device) {
    constexpr qreal kRoundingSlack = 1.0 / 1024;
    return static_cast<int>(std::floor(device + kRoundingSlack));
}

}  // namespace

// On a scaled display the device pixel under the pointer decides, by the rule the painting
// follows, which pixel of the view a press is on.
ViewPoint CTarnwellView::ClientPoint(const QMouseEvent& event) const {
    const qreal scale = devicePixelRatioF();
    const QPointF device = mapTo(window(), EventPosition(event)) * scale;
    const QPointF origin = GetClientDeviceOrigin();
    return {DevicePixelGrid(scale, origin.x()).PixelOf(DevicePixelAt(device.x())),
            DevicePixelGrid(scale, origin.y()).PixelOf(DevicePixelAt(device.y()))};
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

void CTarnwellView::focusInEvent(QFocusEvent* /*event*/) {}

void CTarnwellView::focusOutEvent(QFocusEvent* /*event*/) {}

bool CTarnwellView::event(QEvent* event) {
    // Another window (a dialog, another program) took the activation and the pointer with
    // it, or a grab of another widget took the pointer.
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::UngrabMouse) {
        m_stroke.OnCaptureLost();
    }
    return ViewWindow::event(event);
}
