#include "FloatingBarPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QToolBar>
#include <algorithm>

namespace fw {

FloatingBarPlacement::FloatingBarPlacement(QToolBar& bar) : QObject(&bar), m_bar(bar) {
    bar.installEventFilter(this);
}

bool FloatingBarPlacement::eventFilter(QObject* watched, QEvent* event) {
    // The drag of a floating bar ends with the release of the button over it; the bar takes
    // its place once its own handling of the release has run.
    if (watched == &m_bar && event->type() == QEvent::MouseButtonRelease) {
        QMetaObject::invokeMethod(this, &FloatingBarPlacement::KeepOnScreen, Qt::QueuedConnection);
    }
    return false;
}

void FloatingBarPlacement::KeepOnScreen() {
    const QScreen* screen = m_bar.screen();
    if (!m_bar.isFloating() || screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    const QRect frame = m_bar.frameGeometry();
    const int left = std::clamp(frame.left(), area.left(),
                                std::max(area.left(), area.right() + 1 - frame.width()));
    const int top = std::clamp(frame.top(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - frame.height()));
    if (left != frame.left() || top != frame.top()) {
        m_bar.move(left, top);
    }
}

}  // namespace fw
