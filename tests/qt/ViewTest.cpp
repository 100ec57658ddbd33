#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "QtTestSupport.h"
#include "model/CTarnwellDoc.h"
#include "view/qt/CTarnwellView.h"

namespace {

using qttest::ClientToWindow;
using qttest::StartedApp;

TEST(ViewPaintTest, ShowsSetCellsWhiteAndEverythingElseBlack) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    CTarnwellDoc& doc = started.Document();
    doc.m_map[CellIndex(0, 0)] = true;
    doc.m_map[CellIndex(29, 29)] = true;
    const QImage shot = started.View().grab().toImage();
    const QPoint origin = started.View().contentsRect().topLeft();
    const auto pixel = [&](int x, int y) { return QColor(shot.pixel(origin + QPoint(x, y))); };
    const struct {
        int x, y;
        bool white;
    } cases[] = {{0, 0, true},     {14, 14, true},   {15, 0, false},    {0, 15, false},
                 {435, 435, true}, {449, 449, true}, {434, 449, false}, {200, 200, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(pixel(c.x, c.y), c.white ? QColor(Qt::white) : QColor(Qt::black))
            << c.x << "," << c.y;
    }
    EXPECT_TRUE(started.View().testAttribute(Qt::WA_OpaquePaintEvent));
}

class ViewMouseTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_started.Started()); }

    QWindow* Window() { return m_started.Frame().windowHandle(); }
    QPoint At(int x, int y) { return ClientToWindow(m_started.View(), QPoint(x, y)); }
    bool Cell(int col, int row) { return m_started.Document().m_map[CellIndex(col, row)]; }
    const StrokeLogic& Stroke() { return m_started.View().GetStrokeLogic(); }

    StartedApp m_started;
};

TEST_F(ViewMouseTest, StrokeFlipsEachInteriorCellEntered) {
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(20, 20));
    EXPECT_TRUE(Cell(1, 1));
    EXPECT_TRUE(m_started.Document().IsModified());
    EXPECT_TRUE(Stroke().IsDragging());
    QTest::mouseMove(Window(), At(40, 20));
    QTest::mouseMove(Window(), At(44, 25));
    EXPECT_TRUE(Cell(2, 1));
    // Outside the view, with the button still down, moves still arrive.
    QTest::mouseMove(Window(), At(-30, 20));
    EXPECT_EQ(Stroke().GetLastCol(), -2);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(-30, 20));
    EXPECT_FALSE(Stroke().IsDragging());
    EXPECT_EQ(Stroke().GetLastCol(), -1);
    QTest::mouseMove(Window(), At(70, 20));
    EXPECT_FALSE(Cell(4, 1));
}

// The second press of a double click is a press: the cell flips back.
TEST_F(ViewMouseTest, DoubleClickFlipsTwice) {
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(100, 100));
    EXPECT_FALSE(Cell(6, 6));
    EXPECT_TRUE(m_started.Document().IsModified());
    EXPECT_FALSE(Stroke().IsDragging());
}

TEST_F(ViewMouseTest, RightButtonEditsNothing) {
    QTest::mousePress(Window(), Qt::RightButton, {}, At(20, 20));
    QTest::mouseRelease(Window(), Qt::RightButton, {}, At(20, 20));
    EXPECT_FALSE(Cell(1, 1));
    EXPECT_FALSE(m_started.Document().IsModified());
}

// Another window taking over during a stroke ends it.
TEST_F(ViewMouseTest, LosingTheActivationEndsTheStroke) {
    QTest::mousePress(Window(), Qt::LeftButton, {}, At(20, 20));
    ASSERT_TRUE(Stroke().IsDragging());
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(Stroke().IsDragging());
    EXPECT_EQ(Stroke().GetLastCol(), -1);
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, At(20, 20));
}

}  // namespace
