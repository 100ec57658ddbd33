/*
 * Checks that the main frame fits itself around a map area of 450 by 450 and how the toolbar and
 * status bar affect that fit. Each test starts the program through StartedApp and stops if the
 * start failed, then rearranges the bars by commands, by addToolBar or by mouse events sent to the
 * native window. It compares the view's client size and the frame's geometry afterwards. The tests
 * driven by a table start the program again for each row, so a row begins with a newly built
 * frame.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <functional>

#include "QtTestSupport.h"
#include "framework/StandardIds.h"
#include "view/qt/CTarnwellView.h"

namespace {

using qttest::StartedApp;

// The client size that a fit must give; the view's edge is not part of it.
const QSize kMap(450, 450);

TEST(FitTest, StartsWithTheMapAreaExactlyAndAFixedSize) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    CMainFrame& frame = started.Frame();
    EXPECT_EQ(started.View().GetClientSize(), kMap);
    // Equal minimum and maximum sizes are how Qt holds a window at one size.
    EXPECT_EQ(frame.minimumSize(), frame.maximumSize());
    EXPECT_EQ(frame.size(), frame.minimumSize());
    EXPECT_FALSE(frame.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(frame.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // The sunken edge lies around the client area, inside the view.
    EXPECT_EQ(started.View().frameWidth(), 2);
    EXPECT_EQ(frame.centralWidget(), &started.View());
}

// Each New fits the frame again for the bars as they are then, keeping its position.
struct FitCase {
    const char* name;
    // Runs after the frame has been moved and before ID_FILE_NEW, so New meets the bars as this
    // leaves them.
    std::function<void(CMainFrame&)> arrange;
};

// For a toolbar that the frame already has, addToolBar only moves it to the given area. The two
// commands toggle, so they hide a bar here because both bars are visible after the start.
const std::vector<FitCase> kFitCases{
    {"toolbar at the top", [](CMainFrame&) {}},
    {"toolbar at the left",
     [](CMainFrame& frame) { frame.addToolBar(Qt::LeftToolBarArea, &frame.GetToolBar()); }},
    {"toolbar at the right",
     [](CMainFrame& frame) { frame.addToolBar(Qt::RightToolBarArea, &frame.GetToolBar()); }},
    {"toolbar at the bottom",
     [](CMainFrame& frame) { frame.addToolBar(Qt::BottomToolBarArea, &frame.GetToolBar()); }},
    {"toolbar floating", qttest::DragToolbarOut},
    {"toolbar hidden", [](CMainFrame& frame) { frame.SendCommand(ID_VIEW_TOOLBAR); }},
    {"status bar hidden", [](CMainFrame& frame) { frame.SendCommand(ID_VIEW_STATUS_BAR); }},
    {"both bars hidden",
     [](CMainFrame& frame) {
         frame.SendCommand(ID_VIEW_TOOLBAR);
         frame.SendCommand(ID_VIEW_STATUS_BAR);
     }},
};

TEST(FitTest, NewFitsTheMapAreaForEveryBarArrangementAndKeepsThePosition) {
    for (const FitCase& c : kFitCases) {
        StartedApp started;
        ASSERT_TRUE(started.Started());
        CMainFrame& frame = started.Frame();
        frame.move(120, 90);
        // Read back instead of assuming (120, 90), because the window system may place the window
        // elsewhere than asked.
        const QPoint position = frame.pos();
        c.arrange(frame);
        // Noted before New, so that one check serves the floating row, where it must stay true,
        // and the docked rows, where it must stay false.
        const bool floating = frame.GetToolBar().isFloating();
        frame.SendCommand(ID_FILE_NEW);
        EXPECT_EQ(frame.GetToolBar().isFloating(), floating) << c.name;
        EXPECT_EQ(started.View().GetClientSize(), kMap) << c.name;
        EXPECT_EQ(frame.pos(), position) << c.name;
    }
}

TEST(FitTest, DraggedOutToolbarFloats) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    qttest::DragToolbarOut(started.Frame());
    EXPECT_TRUE(started.Frame().GetToolBar().isFloating());
}

// Dropped with the pointer near the screen's right edge, the floating toolbar moves back
// onto the screen, all of it.
TEST(FitTest, AToolbarDroppedAtTheScreensEdgeFloatsWithinTheScreen) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    CMainFrame& frame = started.Frame();
    QToolBar& bar = frame.GetToolBar();
    const QRect area = frame.screen()->availableGeometry();
    // The mouse events go to the frame's window, so both the handle and the drop point are in the
    // frame's coordinates.
    const QPoint handle = bar.mapTo(&frame, QPoint(6, bar.height() / 2));
    // QRect::right() is the last column inside: on an area 1920 wide that starts at 0 it is 1919,
    // so the pointer is released at 1915. A bar that hung there unmoved would reach past the edge.
    const QPoint drop = frame.mapFromGlobal(QPoint(area.right() - 4, area.center().y()));
    QWindow* window = frame.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, handle);
    for (int step = 1; step <= 10; ++step) {
        // Multiplying before dividing rounds each step by itself, so step 10 lands on the drop
        // point exactly and no rounding adds up on the way.
        QTest::mouseMove(window, handle + (drop - handle) * step / 10);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, drop);
    qttest::RunUntilIdle();
    ASSERT_TRUE(bar.isFloating());
    // The frame geometry counts a window border too, if the floating bar has one.
    EXPECT_TRUE(area.contains(bar.frameGeometry()))
        << bar.frameGeometry().x() << ", " << bar.frameGeometry().y() << " "
        << bar.frameGeometry().width() << " x " << bar.frameGeometry().height();
}

struct ToggleCase {
    unsigned id;
    // A function and not a pointer, because the bar exists only once a row has started its own
    // frame.
    std::function<QWidget&(CMainFrame&)> bar;
};

const std::vector<ToggleCase> kToggles{
    {ID_VIEW_TOOLBAR, [](CMainFrame& frame) -> QWidget& { return frame.GetToolBar(); }},
    {ID_VIEW_STATUS_BAR, [](CMainFrame& frame) -> QWidget& { return frame.GetStatusBar(); }},
};

// Opens the View popup first, since the check marks are brought up to date when it opens, and
// hides it again so that no open popup is left behind for the next step. The id must belong to a
// menu item, because MenuAction returns null for others.
bool CheckMarkShown(CMainFrame& frame, unsigned id) {
    QMenu* view = qttest::Popup(frame, 2);
    qttest::OpenPopup(*view);
    view->hide();
    QAction* action = qttest::MenuAction(frame, id);
    return action->isCheckable() && action->isChecked();
}

TEST(BarToggleTest, HidesAndShowsAtOnceAndTheViewTakesTheRoom) {
    for (const ToggleCase& c : kToggles) {
        StartedApp started;
        ASSERT_TRUE(started.Started());
        CMainFrame& frame = started.Frame();
        QWidget& bar = c.bar(frame);
        const QSize frameSize = frame.size();
        // Taken while the bar is visible: this is the height the view gains. With a bar 30 high
        // the client area grows from 450 by 450 to 450 by 480.
        const int barHeight = bar.height();
        EXPECT_TRUE(CheckMarkShown(frame, c.id)) << c.id;

        frame.SendCommand(c.id);
        EXPECT_TRUE(bar.isHidden()) << c.id;
        EXPECT_FALSE(CheckMarkShown(frame, c.id)) << c.id;
        // Toggling a bar leaves the frame's size alone and hands the room to the view; it is New
        // that fits the frame again.
        EXPECT_EQ(frame.size(), frameSize) << c.id;
        EXPECT_EQ(started.View().GetClientSize(), QSize(450, 450 + barHeight)) << c.id;

        frame.SendCommand(c.id);
        EXPECT_FALSE(bar.isHidden()) << c.id;
        EXPECT_TRUE(CheckMarkShown(frame, c.id)) << c.id;
        EXPECT_EQ(frame.size(), frameSize) << c.id;
        EXPECT_EQ(started.View().GetClientSize(), kMap) << c.id;
    }
}

}  // namespace

namespace {

// Records every size that the frame's native window is given.
class WindowSizeRecorder : public QObject {
  public:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            m_sizes.push_back(static_cast<QResizeEvent*>(event)->size());
        }
        // False passes the event on, so the window still handles its resize; true would swallow
        // it.
        return false;
    }
    std::vector<QSize> m_sizes;
};

// A window manager may move a window that grows past the screen's edge, so the probing size
// of the fit must never reach the window system.
TEST(FitTest, OnlyTheFinalSizeReachesTheWindow) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    CMainFrame& frame = started.Frame();
    // Without the toolbar the frame is too tall for the map area, so New has to resize it and the
    // recorder gets something to see.
    frame.SendCommand(ID_VIEW_TOOLBAR);
    WindowSizeRecorder recorder;
    frame.windowHandle()->installEventFilter(&recorder);
    frame.SendCommand(ID_FILE_NEW);
    // The window system reports the new size of the window asynchronously.
    qttest::RunUntilIdle();
    frame.windowHandle()->removeEventFilter(&recorder);
    // With nothing recorded the loop below would pass without checking a thing.
    ASSERT_FALSE(recorder.m_sizes.empty());
    for (const QSize& size : recorder.m_sizes) {
        EXPECT_EQ(size, frame.size());
    }
    EXPECT_EQ(started.View().GetClientSize(), kMap);
}

}  // namespace
