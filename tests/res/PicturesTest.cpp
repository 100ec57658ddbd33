/*
 * Checks the built-in pictures, which are held as rows of letters, one letter to a pixel. One test
 * puts the toolbar images and both icons through a shared shape check; the other pins palette
 * values and follows one picture through its conversion to 32-bit pixels.
 */
#include "res/Pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "res/MainFrameResources.h"
#include "res/Resource.h"

namespace {

void ExpectWellFormed(const res::PictureResource& picture, int width, int height,
                      const std::string& label) {
    EXPECT_EQ(picture.width, width) << label;
    EXPECT_EQ(picture.height, height) << label;
    // A wrong row count leaves this helper at once but not the calling test, which goes on to the
    // next picture.
    ASSERT_EQ(picture.rows.size(), static_cast<std::size_t>(height)) << label;
    bool anyPainted = false;
    for (std::size_t y = 0; y < picture.rows.size(); ++y) {
        const auto row = picture.rows[y];
        EXPECT_EQ(row.size(), static_cast<std::size_t>(width)) << label << " row " << y;
        for (const char letter : row) {
            // A colour of zero is allowed for the background alone, so a letter that the palette
            // answers with zero fails here.
            EXPECT_TRUE(letter == '.' || res::PaletteColour(letter) != 0)
                << label << " row " << y << " letter " << letter;
            anyPainted = anyPainted || letter != '.';
        }
    }
    EXPECT_TRUE(anyPainted) << label;
    EXPECT_EQ(res::ToArgb32(picture).size(), static_cast<std::size_t>(width * height)) << label;
}

TEST(Pictures, EveryPictureHasItsSizeAndOnlyPaletteLetters) {
    for (int i = 0; i < res::TOOLBAR_IMAGE_COUNT; ++i) {
        ExpectWellFormed(res::ToolbarImage(i), res::TOOLBAR_IMAGE_WIDTH, res::TOOLBAR_IMAGE_HEIGHT,
                         "toolbar " + std::to_string(i));
    }
    ExpectWellFormed(res::IconPicture(IDR_MAINFRAME), 32, 32, "application icon");
    ExpectWellFormed(res::IconPicture(IDR_DOCUMENT_ICON), 32, 32, "document icon");
    // Index 8 is one past the last toolbar image, and a number without a picture must give one
    // with no rows.
    EXPECT_TRUE(res::ToolbarImage(8).rows.empty());
    EXPECT_TRUE(res::IconPicture(130).rows.empty());
}

TEST(Pictures, BackgroundIsTransparentAndColoursOpaque) {
    EXPECT_EQ(res::PaletteColour('.'), 0U);
    EXPECT_EQ(res::PaletteColour('k'), 0xFF000000U);
    EXPECT_EQ(res::PaletteColour('w'), 0xFFFFFFFFU);
    EXPECT_EQ(res::PaletteColour('s'), 0xFFC0C0C0U);
    EXPECT_EQ(res::PaletteColour('B'), 0xFF0000FFU);
    const auto pixels = res::ToArgb32(res::ToolbarImage(0));
    EXPECT_EQ(pixels.front(), 0U) << "the corner of the blank page is background";
}

}  // namespace
