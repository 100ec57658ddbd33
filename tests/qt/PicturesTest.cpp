/*
 * Compares the toolbar strip and the window icon that the program builds with the pictures in its
 * resources, pixel by pixel. Both go through ShowsPicture, which reads by coordinates and does not
 * check bounds, so the test asserts the image sizes first.
 */
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <cstdint>
#include <vector>

#include "app/PictureImages.h"
#include "res/MainFrameResources.h"
#include "res/Pictures.h"
#include "res/Resource.h"

namespace {

// Whether `image` holds exactly the pixels of `picture`, with its top left at `left`.
::testing::AssertionResult ShowsPicture(const QImage& image, const res::PictureResource& picture,
                                        int left) {
    // Brings the image to 32-bit ARGB without premultiplied alpha, whatever format it was stored
    // in.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const std::vector<std::uint32_t> pixels = res::ToArgb32(picture);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The rows follow one another without padding: in a picture 16 wide, the pixel at x 3,
            // y 2 is number 35.
            const std::uint32_t expected = pixels[static_cast<std::size_t>(y * picture.width + x)];
            if (argb.pixel(left + x, y) != expected) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex
                       << argb.pixel(left + x, y) << ", not " << expected;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(PicturesTest, TheToolbarStripAndTheWindowIconShowTheResourcePictures) {
    const QImage strip = ToolbarStrip();
    ASSERT_EQ(strip.size(), QSize(res::TOOLBAR_IMAGE_WIDTH * res::TOOLBAR_IMAGE_COUNT,
                                  res::TOOLBAR_IMAGE_HEIGHT));
    for (int index = 0; index < res::TOOLBAR_IMAGE_COUNT; ++index) {
        // The pictures stand side by side: at a width of 16, image 2 would begin at column 32.
        EXPECT_TRUE(ShowsPicture(strip, res::ToolbarImage(index), index * res::TOOLBAR_IMAGE_WIDTH))
            << "image " << index;
    }
    const res::PictureResource& icon = res::IconPicture(IDR_MAINFRAME);
    // The window offers the icon at every size it is installed at.
    const QIcon appIcon = AppIcon();
    // Built in the order of kIconSizes, and the comparison covers that order too.
    QList<QSize> installed;
    for (const int size : kIconSizes) {
        installed.push_back(QSize(size, size));
    }
    EXPECT_EQ(appIcon.availableSizes(), installed);
    const QImage drawn = appIcon.pixmap(QSize(icon.width, icon.height)).toImage();
    // QIcon may return a pixmap smaller than asked for, or a larger one on a scaled display.
    ASSERT_EQ(drawn.size(), QSize(icon.width, icon.height));
    EXPECT_TRUE(ShowsPicture(drawn, icon, 0));
}

}  // namespace
