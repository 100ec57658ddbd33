#include <gtest/gtest.h>

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <optional>
#include <string>

#include "framework/qt/AfterFirstPaint.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes when a widget's first paint event arrives.
class FirstPaintClock : public QObject {
  public:
    explicit FirstPaintClock(QWidget& widget) { widget.installEventFilter(this); }
    std::optional<Clock::time_point> m_painted;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = Clock::now();
        }
        return false;
    }
};

// The work waits for the picture and then for the pause in which the display shows it: it
// never runs within the pause after the first paint.
TEST(AfterFirstPaintTest, WorkRunsAPauseAfterTheFirstPaint) {
    QWidget window;
    const FirstPaintClock clock(window);
    window.resize(200, 100);
    window.show();
    // A loop that waits, as the application's does: the idle moment is when it would.
    QEventLoop loop;
    std::optional<Clock::time_point> ran;
    const fw::AfterFirstPaint after(window, [&ran, &loop] {
        ran = Clock::now();
        loop.quit();
    });
    EXPECT_FALSE(ran) << "the work ran before the window was painted";
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(ran);
    ASSERT_TRUE(clock.m_painted);
    EXPECT_TRUE(after.HasRun());
    const auto waited = *ran - *clock.m_painted;
    EXPECT_GE(waited, std::chrono::milliseconds(fw::AfterFirstPaint::kPauseMs));
}

// Work that takes no pause runs at the idle moment after the paint, ahead of paused work
// armed at the same time.
TEST(AfterFirstPaintTest, WorkWithoutAPauseRunsFirst) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    QEventLoop loop;
    std::string order;
    const fw::AfterFirstPaint paused(window, [&] {
        order += "paused ";
        loop.quit();
    });
    const fw::AfterFirstPaint unpaused(
        window, [&] { order += "unpaused "; }, 0);
    EXPECT_EQ(order, "") << "work ran before the window was painted";
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(order, "unpaused paused ");
}

// A window that is not shown is never painted: its work runs at once.
TEST(AfterFirstPaintTest, AHiddenWindowsWorkRunsAtOnce) {
    QWidget window;
    bool ran = false;
    const fw::AfterFirstPaint after(window, [&ran] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(after.HasRun());
}

}  // namespace
