// The toolbar's pictures as the toolbar shows them: the palette's colours for the four
// colours of the button face, disabled images embossed from their own shape, in light and
// dark palettes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "QtTestSupport.h"
#include "framework/StandardIds.h"
#include "framework/qt/ToolbarImageEngine.h"

namespace {

// A dark theme as a desktop's dark palette gives it: light text on dark buttons.
QPalette DarkPalette() {
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(238, 238, 236));
    dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
    dark.setColor(QPalette::Text, QColor(238, 238, 236));
    return dark;
}

TEST(ToolbarPicturesTest, TheFaceColoursComeFromThePaletteAndTheRestStay) {
    QImage image(4, 2, QImage::Format_ARGB32);
    const QRgb row[] = {0xFF000000, 0xFF808080, 0xFFFFFFFF, 0xFFC0C0C0};
    for (int x = 0; x < 4; ++x) {
        image.setPixel(x, 0, row[x]);
    }
    image.setPixel(0, 1, 0xFFFF0000);  // red: a colour of its own
    image.setPixel(1, 1, 0);
    image.setPixel(2, 1, 0);
    image.setPixel(3, 1, 0);
    for (const QPalette& palette : {QPalette(QColor(192, 192, 192)), DarkPalette()}) {
        const QImage shown = fw::ToolbarImageEngine::Shown(image, palette, QIcon::Normal);
        EXPECT_EQ(shown.pixel(0, 0), palette.color(QPalette::ButtonText).rgba());
        EXPECT_EQ(shown.pixel(1, 0), palette.color(QPalette::Dark).rgba());
        EXPECT_EQ(shown.pixel(2, 0), palette.color(QPalette::Light).rgba());
        EXPECT_EQ(shown.pixel(3, 0), palette.color(QPalette::Button).rgba());
        EXPECT_EQ(shown.pixel(0, 1), 0xFFFF0000u);
        EXPECT_EQ(qAlpha(shown.pixel(2, 1)), 0);
    }
}

TEST(ToolbarPicturesTest, AColourLostAgainstTheBarGetsAnEdgeOnlyThere) {
    // Navy on transparent: seen on a light bar, lost on a dark one.
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(1, 1, 0xFF000080);
    const QImage light =
        fw::ToolbarImageEngine::Shown(image, QPalette(QColor(192, 192, 192)), QIcon::Normal);
    EXPECT_EQ(qAlpha(light.pixel(0, 1)), 0);
    const QPalette dark = DarkPalette();
    const QImage shown = fw::ToolbarImageEngine::Shown(image, dark, QIcon::Normal);
    EXPECT_EQ(shown.pixel(1, 1), 0xFF000080u);
    for (const QPoint edge : {QPoint(0, 1), QPoint(2, 1), QPoint(1, 0), QPoint(1, 2)}) {
        EXPECT_EQ(shown.pixel(edge), dark.color(QPalette::ButtonText).rgba());
    }
    EXPECT_EQ(qAlpha(shown.pixel(0, 0)), 0) << "corners do not touch the pixel";
}

TEST(ToolbarPicturesTest, DisabledIsTheShapeInShadowOverHighlight) {
    // A black pixel and a white one (white is not part of the shape).
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, 0xFF000000);
    image.setPixel(2, 0, 0xFFFFFFFF);
    const QPalette palette = DarkPalette();
    const QImage shown = fw::ToolbarImageEngine::Shown(image, palette, QIcon::Disabled);
    EXPECT_EQ(shown.pixel(0, 0), palette.color(QPalette::Dark).rgba());
    EXPECT_EQ(shown.pixel(1, 1), palette.color(QPalette::Light).rgba());
    EXPECT_EQ(qAlpha(shown.pixel(2, 0)), 0);
}

// Where a button's grab can be told from the bar behind it (per row, what the button's left
// edge shows): a colour channel at least this far from the bar's.
constexpr int kSeen = 20;

std::vector<bool> Mask(QToolButton& button) {
    const QImage shot = button.grab().toImage();
    std::vector<bool> mask;
    for (int y = 0; y < shot.height(); ++y) {
        const QColor bar = shot.pixelColor(0, y);
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            mask.push_back(std::abs(c.red() - bar.red()) >= kSeen ||
                           std::abs(c.green() - bar.green()) >= kSeen ||
                           std::abs(c.blue() - bar.blue()) >= kSeen);
        }
    }
    return mask;
}

// How many pixels seen in `light` are lost in `dark`.
int Lost(const std::vector<bool>& light, const std::vector<bool>& dark) {
    int lost = 0;
    for (std::size_t i = 0; i < light.size() && i < dark.size(); ++i) {
        lost += light[i] && !dark[i] ? 1 : 0;
    }
    return lost;
}

TEST(ToolbarPicturesTest, DisabledImagesKeepTheirOutlineInADarkPalette) {
    qttest::StartedApp started;
    ASSERT_TRUE(started.Started());
    qttest::RunUntilIdle();
    const QPalette light = QApplication::palette();
    const fw::CommandId disabled[] = {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE};
    std::vector<std::vector<bool>> lightMasks;
    for (const fw::CommandId id : disabled) {
        QToolButton* button = qttest::ToolbarButton(started.Frame(), id);
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->isEnabled());
        lightMasks.push_back(Mask(*button));
    }
    QApplication::setPalette(DarkPalette());
    qttest::RunUntilIdle();
    for (std::size_t i = 0; i < std::size(disabled); ++i) {
        QToolButton* button = qttest::ToolbarButton(started.Frame(), disabled[i]);
        const std::vector<bool> dark = Mask(*button);
        ASSERT_EQ(dark.size(), lightMasks[i].size());
        EXPECT_EQ(Lost(lightMasks[i], dark), 0) << "command " << disabled[i];
        EXPECT_GT(std::count(dark.begin(), dark.end(), true), 20) << "command " << disabled[i];
    }
    QApplication::setPalette(light);
}

}  // namespace
