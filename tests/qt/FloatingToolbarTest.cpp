#include <gtest/gtest.h>

#include <QAction>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>
#include <functional>
#include <set>
#include <vector>

#include "QtTestSupport.h"
#include "framework/StandardIds.h"
#include "res/Resource.h"

namespace {

using qttest::StartedApp;

const std::vector<QString> kTooltips{"新規ファイル", "開く", "保存",     "xml書き出し",
                                     "切り取り",     "保存", "貼り付け", "バージョン情報"};

// The buttons that the toolbar shows now, in the order of its items.
std::vector<QToolButton*> ShownButtons(QToolBar& bar) {
    std::vector<QToolButton*> shown;
    for (QToolButton* button : bar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (button->isVisible() && button->defaultAction() != nullptr) {
            shown.push_back(button);
        }
    }
    return shown;
}

int Rows(const std::vector<QToolButton*>& buttons) {
    std::set<int> tops;
    for (const QToolButton* button : buttons) {
        tops.insert(button->y());
    }
    return static_cast<int>(tops.size());
}

// Every button shown whole within the bar, clear of its edges and of every other button,
// named and sized as on the docked bar.
void ExpectAllReachable(QToolBar& bar, const char* what) {
    const std::vector<QToolButton*> buttons = ShownButtons(bar);
    ASSERT_EQ(buttons.size(), kTooltips.size()) << what;
    const QRect inside = bar.rect().adjusted(4, 4, -4, -4);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->accessibleName(), kTooltips[i]) << what << " " << i;
        EXPECT_EQ(buttons[i]->size(), QSize(23, 22)) << what << " " << i;
        EXPECT_TRUE(inside.contains(buttons[i]->geometry())) << what << " " << i;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(buttons[i]->geometry().intersects(buttons[j]->geometry()))
                << what << " " << j << " and " << i;
        }
    }
}

// A drag with the left button on the floating bar's own window, from `from` (a point of
// the bar) by `by` on the screen, as the bar moves and reshapes under the pointer.
void DragOnBar(QToolBar& bar, QPoint from, QPoint by) {
    QWindow* window = bar.windowHandle();
    const QPoint start = bar.mapToGlobal(from);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step) {
        QTest::mouseMove(window, bar.mapFromGlobal(start + by * step / 8));
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, bar.mapFromGlobal(start + by));
    qttest::RunUntilIdle();
}

// Drags the started editor's toolbar out of its dock; it floats then.
void FloatToolbar(StartedApp& started) {
    ASSERT_TRUE(started.Started());
    qttest::DragToolbarOut(started.Frame());
    qttest::RunUntilIdle();
    ASSERT_TRUE(started.Frame().GetToolBar().isFloating());
}

struct EdgeCase {
    const char* edge;
    std::function<QPoint(const QToolBar&)> at;
    QPoint by;
    Qt::CursorShape cursor;
    // The edge of the bar's geometry that stays where it is.
    std::function<int(const QRect&)> anchor;
};

const std::vector<EdgeCase> kEdges{
    {"right", [](const QToolBar& bar) { return QPoint(bar.width() - 2, bar.height() / 2); },
     QPoint(-100, 0), Qt::SizeHorCursor, [](const QRect& r) { return r.left(); }},
    {"left", [](const QToolBar& bar) { return QPoint(1, bar.height() / 2); }, QPoint(100, 0),
     Qt::SizeHorCursor, [](const QRect& r) { return r.right(); }},
    {"bottom", [](const QToolBar& bar) { return QPoint(bar.width() / 2, bar.height() - 2); },
     QPoint(0, 40), Qt::SizeVerCursor, [](const QRect& r) { return r.top(); }},
    {"top", [](const QToolBar& bar) { return QPoint(bar.width() / 2, 1); }, QPoint(0, -40),
     Qt::SizeVerCursor, [](const QRect& r) { return r.bottom(); }},
    {"bottom-right corner",
     [](const QToolBar& bar) { return QPoint(bar.width() - 1, bar.height() - 1); },
     QPoint(-110, 40), Qt::SizeFDiagCursor, [](const QRect& r) { return r.left(); }},
};

TEST(FloatingToolbarTest, DraggingAnEdgeWrapsTheButtonsIntoRows) {
    for (const EdgeCase& c : kEdges) {
        SCOPED_TRACE(c.edge);
        StartedApp started;
        ASSERT_NO_FATAL_FAILURE(FloatToolbar(started));
        QToolBar& bar = started.Frame().GetToolBar();
        EXPECT_EQ(Rows(ShownButtons(bar)), 1);
        ExpectAllReachable(bar, "floating");

        QTest::mouseMove(bar.windowHandle(), c.at(bar));
        EXPECT_EQ(bar.cursor().shape(), c.cursor);
        const QRect before = bar.geometry();
        DragOnBar(bar, c.at(bar), c.by);
        EXPECT_GE(Rows(ShownButtons(bar)), 2);
        EXPECT_EQ(c.anchor(bar.geometry()), c.anchor(before));
        ExpectAllReachable(bar, "reshaped");
    }
}

// The band that reshapes ends where the buttons begin: over a button's outermost pixels the
// pointer is the button's, without a resize cursor.
TEST(FloatingToolbarTest, TheSizingBandEndsAtTheButtons) {
    StartedApp started;
    ASSERT_NO_FATAL_FAILURE(FloatToolbar(started));
    QToolBar& bar = started.Frame().GetToolBar();
    // One column: every button reaches to the bands at both sides.
    DragOnBar(bar, QPoint(bar.width() - 2, bar.height() / 2), QPoint(-400, 0));
    ASSERT_EQ(Rows(ShownButtons(bar)), 8);
    const QRect cut = ShownButtons(bar)[4]->geometry();
    const struct {
        QPoint at;
        Qt::CursorShape cursor;
    } points[] = {
        {QPoint(cut.right() + 1, cut.center().y()), Qt::SizeHorCursor},
        {QPoint(cut.right(), cut.center().y()), Qt::ArrowCursor},
        {QPoint(cut.left(), cut.center().y()), Qt::ArrowCursor},
        {QPoint(1, cut.center().y()), Qt::SizeHorCursor},
    };
    for (const auto& point : points) {
        QTest::mouseMove(bar.windowHandle(), point.at);
        EXPECT_EQ(bar.cursor().shape(), point.cursor) << point.at.x();
    }
}

TEST(FloatingToolbarTest, AButtonOfTheReshapedBarRunsItsCommand) {
    StartedApp started;
    ASSERT_NO_FATAL_FAILURE(FloatToolbar(started));
    QToolBar& bar = started.Frame().GetToolBar();
    DragOnBar(bar, QPoint(bar.width() - 2, bar.height() / 2), QPoint(-150, 0));
    ASSERT_GE(Rows(ShownButtons(bar)), 2);
    // Disabled while nothing answers them, enabled once the idle step has run.
    EXPECT_FALSE(ShownButtons(bar)[4]->isEnabled());
    EXPECT_TRUE(ShownButtons(bar)[0]->isEnabled());
    started.m_app.m_runRequests.clear();
    QTest::mouseClick(bar.windowHandle(), Qt::LeftButton, {},
                      ShownButtons(bar)[0]->geometry().center());
    EXPECT_EQ(started.m_app.m_runRequests, std::vector<fw::CommandId>{ID_FILE_NEW});
}

// Reshaped past the screen's bottom, the bar moves back onto the screen, all of it.
TEST(FloatingToolbarTest, AReshapePastTheScreensEdgeEndsWithinTheScreen) {
    StartedApp started;
    ASSERT_NO_FATAL_FAILURE(FloatToolbar(started));
    QToolBar& bar = started.Frame().GetToolBar();
    const QRect area = bar.screen()->availableGeometry();
    bar.move(area.left() + 20, area.bottom() - bar.height() - 10);
    qttest::RunUntilIdle();
    DragOnBar(bar, QPoint(bar.width() / 2, bar.height() - 2), QPoint(0, 300));
    EXPECT_EQ(Rows(ShownButtons(bar)), 8);
    EXPECT_TRUE(area.contains(bar.frameGeometry()));
}

// The floating bar is a window of its own; its buttons' prompts still reach the frame.
TEST(FloatingToolbarTest, ItsButtonsShowTheirPromptsInTheStatusBar) {
    StartedApp started;
    ASSERT_NO_FATAL_FAILURE(FloatToolbar(started));
    QToolBar& bar = started.Frame().GetToolBar();
    // Disabled, as Cut is, a button shows its prompt all the same.
    QTest::mouseMove(bar.windowHandle(), ShownButtons(bar)[4]->geometry().center());
    EXPECT_EQ(started.Frame().GetMessagePaneText(), "選択範囲を切り取ってクリップボードに保存");
    QTest::mouseMove(bar.windowHandle(), QPoint(1, 1));
    EXPECT_EQ(started.Frame().GetMessagePaneText(), "レディ");
}

TEST(FloatingToolbarTest, DockedAgainItIsTheOneRowBarItWas) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    CMainFrame& frame = started.Frame();
    QToolBar& bar = frame.GetToolBar();
    const QRect docked = bar.geometry();
    ASSERT_NO_FATAL_FAILURE(FloatToolbar(started));
    DragOnBar(bar, QPoint(bar.width() - 2, bar.height() / 2), QPoint(-150, 0));
    ASSERT_GE(Rows(ShownButtons(bar)), 2);

    // By its handle to the frame's top edge.
    const QPoint handle(6, 8);
    const QPoint target = frame.mapToGlobal(QPoint(40, docked.center().y()));
    DragOnBar(bar, handle, target - bar.mapToGlobal(handle));
    // The bar glides into its place.
    ASSERT_TRUE(QTest::qWaitFor([&bar] { return !bar.isFloating(); }, 10000));
    qttest::RunUntilIdle();
    EXPECT_EQ(frame.toolBarArea(&bar), Qt::TopToolBarArea);
    EXPECT_EQ(bar.geometry(), docked);
    EXPECT_EQ(Rows(ShownButtons(bar)), 1);
    ExpectAllReachable(bar, "docked");
    EXPECT_EQ(bar.actions().size(), 10);
    for (QAction* action : bar.actions()) {
        if (!action->isSeparator()) {
            EXPECT_EQ(bar.widgetForAction(action)->accessibleName(), action->toolTip());
        }
    }
}

}  // namespace
