#include "AfterFirstPaint.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace fw {

AfterFirstPaint::AfterFirstPaint(QWidget& window, std::function<void()> work, int pauseMs)
    : m_window(window), m_work(std::move(work)), m_pauseMs(pauseMs) {
    if (!m_window.isVisible()) {
        RunNow();
        return;
    }
    // The window and every widget in it paint within one pass; the first paint event of
    // any of them starts it.
    QCoreApplication::instance()->installEventFilter(this);
    QTimer::singleShot(kLatestMs, this, [this] { RunNow(); });
}

AfterFirstPaint::~AfterFirstPaint() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool AfterFirstPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &m_window) {
        m_painted = true;
        if (!m_armed) {
            m_armed = true;
            RunWhenIdle();
        }
    }
    return false;
}

void AfterFirstPaint::RunWhenIdle() {
    // The display connection is flushed by a handler of the same signal that was connected
    // at start-up, before this one. Work posted then runs as the next event; a paint that
    // comes first (an update asked for at that idle moment) makes it wait for the next.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher == nullptr) {
        RunNow();
        return;
    }
    m_idle = connect(
        dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
        [this] {
            disconnect(m_idle);
            m_painted = false;
            QTimer::singleShot(0, this, [this] {
                if (m_painted) {
                    RunWhenIdle();
                } else {
                    RunAfterPause();
                }
            });
        },
        Qt::DirectConnection);
}

void AfterFirstPaint::RunAfterPause() {
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_pauseMs <= 0) {
        RunNow();
        return;
    }
    QTimer::singleShot(m_pauseMs, this, [this] { RunNow(); });
}

void AfterFirstPaint::RunNow() {
    QCoreApplication::instance()->removeEventFilter(this);
    disconnect(m_idle);
    if (m_work) {
        std::exchange(m_work, nullptr)();
    }
}

}  // namespace fw
