#include "PointerPosition.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

// Xlib's headers define macros (None, Bool, Status, ...) that clash with Qt's: they come
// last.
#include <X11/Xlib.h>

namespace fw {

std::optional<QPointF> PointerPosition::InWindow(const QWidget& window) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    const QWindow* handle = window.windowHandle();
    if (display == nullptr || handle == nullptr) {
        return std::nullopt;
    }
    ::Window root = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int mask = 0;
    if (XQueryPointer(display, static_cast<::Window>(handle->winId()), &root, &child, &rootX,
                      &rootY, &x, &y, &mask) == False) {
        return std::nullopt;  // the pointer is on another screen
    }
    const qreal ratio = window.devicePixelRatioF();
    return QPointF(x / ratio, y / ratio);
}

}  // namespace fw
