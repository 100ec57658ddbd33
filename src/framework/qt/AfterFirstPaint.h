#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace fw {

// Runs work once a window's first picture is on the screen, so that the picture does not
// wait for it: `pauseMs` (kPauseMs unless given) after the first moment the event loop
// would wait after the window's first paint (the display connection sends its requests
// then). The pause leaves the processors to the display server and the compositor while
// they show the picture, about three frames of a 60 Hz display; work that must answer at
// once takes none. A window that is not shown gets no paint, so its work runs at once; one
// shown but not painted within kLatestMs (started minimised, say) gets its work then.
class AfterFirstPaint : public QObject {
  public:
    static constexpr int kPauseMs = 50;
    static constexpr int kLatestMs = 500;

    AfterFirstPaint(QWidget& window, std::function<void()> work, int pauseMs = kPauseMs);
    ~AfterFirstPaint() override;
    AfterFirstPaint(const AfterFirstPaint&) = delete;
    AfterFirstPaint& operator=(const AfterFirstPaint&) = delete;

    // Whether the work has run (an end before the paint drops it with the object).
    bool HasRun() const noexcept { return !m_work; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RunWhenIdle();
    // Runs the work the pause from now (at once for none).
    void RunAfterPause();
    // Runs the work now unless it has run.
    void RunNow();

    QWidget& m_window;
    std::function<void()> m_work;  // empty once it has run
    int m_pauseMs;
    QMetaObject::Connection m_idle;
    bool m_painted = false;  // a paint of the window since the last idle moment
    bool m_armed = false;    // waiting for an idle moment after a paint
};

}  // namespace fw
