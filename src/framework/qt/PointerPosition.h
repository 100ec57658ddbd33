#pragma once

#include <QPointF>
#include <optional>

class QWidget;

namespace fw {

// Where the window system has the pointer now, in a top-level window's coordinates, to the
// device pixel: on a scaled display a fraction of a pixel. Read from the X server; nothing
// off X11 or when the window has no native window yet.
class PointerPosition {
  public:
    static std::optional<QPointF> InWindow(const QWidget& window);
};

}  // namespace fw
