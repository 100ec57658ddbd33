#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <utility>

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

// The view paints the window's own pixels in place where it can and an image of the map
// elsewhere: both give the same picture, and a paint of part of the view touches no pixel
// outside that part.
class ViewTargetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_started.Started());
        CTarnwellDoc& doc = m_started.Document();
        for (const auto& [col, row] : {std::pair{0, 0}, {3, 7}, {29, 29}, {12, 0}}) {
            doc.m_map[CellIndex(col, row)] = true;
        }
    }

    // The view drawn into a fresh image of `format` filled with kUntouched, only `region` of
    // it when given, each pixel where it is in the view.
    QImage Rendered(QImage::Format format, const QRegion& region = {}) {
        QImage image(m_started.View().size(), format);
        image.fill(kUntouched);
        m_started.View().render(&image, region.boundingRect().topLeft(), region);
        return image;
    }

    static constexpr QRgb kUntouched = 0xFF123456u;
    StartedApp m_started;
};

TEST_F(ViewTargetTest, InPlaceAndImagePaintsShowTheSamePixels) {
    const QImage inPlace = Rendered(QImage::Format_RGB32);
    const QImage premultiplied = Rendered(QImage::Format_ARGB32_Premultiplied);
    const QImage viaImage = Rendered(QImage::Format_ARGB32);
    const QRect client = m_started.View().contentsRect();
    for (int y = client.top(); y <= client.bottom(); ++y) {
        for (int x = client.left(); x <= client.right(); ++x) {
            ASSERT_EQ(inPlace.pixel(x, y), viaImage.pixel(x, y)) << x << "," << y;
            ASSERT_EQ(premultiplied.pixel(x, y), viaImage.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(QColor(inPlace.pixel(client.topLeft() + QPoint(3 * 15 + 7, 7 * 15 + 7))),
              QColor(Qt::white));
}

// One part, and two parts whose bounding rectangle holds pixels of neither (as where a widget
// lies over the view).
TEST_F(ViewTargetTest, APaintOfPartOfTheViewLeavesTheRestAsItWas) {
    const QRect client = m_started.View().contentsRect();
    const QPoint at = client.topLeft();
    const QRegion parts[] = {
        QRegion(QRect(at + QPoint(10, 20), QSize(40, 30))),
        QRegion(QRect(at + QPoint(10, 20), QSize(40, 30))) +
            QRegion(QRect(at + QPoint(100, 90), QSize(30, 40))),
    };
    for (const QRegion& part : parts) {
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
            const QImage image = Rendered(format, part);
            const QImage whole = Rendered(format);
            for (int y = client.top(); y <= client.bottom(); ++y) {
                for (int x = client.left(); x <= client.right(); ++x) {
                    const QRgb expected =
                        part.contains(QPoint(x, y)) ? whole.pixel(x, y) : kUntouched;
                    ASSERT_EQ(image.pixel(x, y), expected)
                        << part.rectCount() << " parts, " << format << " " << x << "," << y;
                }
            }
        }
    }
}

// Counts the paints of one widget.
class PaintCounter : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int m_paints = 0;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        m_paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The map looks the same with and without the focus: taking or losing it repaints nothing,
// while a change of the map does.
TEST(ViewPaintTest, TheFocusComingAndGoingRepaintsNothing) {
    StartedApp started;
    ASSERT_TRUE(started.Started());
    CTarnwellView& view = started.View();
    qttest::RunUntilIdle();
    const PaintCounter counter(view);
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&view] { return view.hasFocus(); }));
    view.clearFocus();
    view.setFocus();
    qttest::RunUntilIdle();
    EXPECT_EQ(counter.m_paints, 0);
    view.InvalidateRect(false);
    EXPECT_TRUE(QTest::qWaitFor([&counter] { return counter.m_paints == 1; }));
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

// On a scaled display a press arrives at the position of the device pixel under the pointer
// (its number divided by the ratio): the pixel lies in one cell, and that cell is the one
// edited, at its first and last pixel across and down, border cells included.
TEST_F(ViewMouseTest, OnAScaledDisplayThePressEditsTheCellItsPixelLiesIn) {
    CTarnwellView& view = m_started.View();
    const int origin = view.contentsRect().left();
    ASSERT_EQ(view.contentsRect().top(), origin);
    // The first and last device pixel of the cell at `index` along one axis.
    const auto firstPixel = [&](double ratio, int index) {
        return static_cast<int>(std::ceil((origin + CELL_PIXELS * index) * ratio));
    };
    const auto lastPixel = [&](double ratio, int index) {
        return static_cast<int>(std::ceil((origin + CELL_PIXELS * (index + 1)) * ratio)) - 1;
    };
    const std::pair<int, int> cells[] = {{0, 5}, {1, 5}, {28, 5}, {29, 5},
                                         {5, 0}, {5, 1}, {5, 28}, {5, 29}};
    for (const double ratio : {1.25, 1.5, 2.0}) {
        for (const auto& [col, row] : cells) {
            for (const bool lastX : {false, true}) {
                for (const bool lastY : {false, true}) {
                    const int px = lastX ? lastPixel(ratio, col) : firstPixel(ratio, col);
                    const int py = lastY ? lastPixel(ratio, row) : firstPixel(ratio, row);
                    SCOPED_TRACE(testing::Message()
                                 << "ratio " << ratio << ", cell (" << col << ", " << row
                                 << "), device pixel (" << px << ", " << py << ")");
                    m_started.Document().m_map = CellMap{};
                    const QPointF at(px / ratio, py / ratio);
                    QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at),
                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(&view, &press);
                    QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at),
                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                    QApplication::sendEvent(&view, &release);
                    CellMap expected{};
                    if (col > 0 && col < 29 && row > 0 && row < 29) {
                        expected[CellIndex(col, row)] = true;
                    }
                    EXPECT_TRUE(m_started.Document().m_map == expected);
                }
            }
        }
    }
}

}  // namespace
