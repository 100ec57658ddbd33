/*
 * Turns the resource pictures into ARGB images pixel by pixel, then draws the toolbar's images
 * left to right into one strip and wraps the application's picture in a QIcon.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPixmap>
#include <cstdint>
#include <vector>

#include "res/MainFrameResources.h"
#include "res/Pictures.h"
#include "res/Resource.h"

namespace {

QImage ToImage(const res::PictureResource& picture) {
    const std::vector<std::uint32_t> pixels = res::ToArgb32(picture);
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Pixels are stored row by row: in a 16-pixel-wide picture, (3, 2) is element 2 * 16 +
            // 3 = 35.
            image.setPixel(x, y, pixels[static_cast<std::size_t>(y * picture.width + x)]);
        }
    }
    return image;
}

}  // namespace

QImage ToolbarStrip() {
    QImage strip(res::TOOLBAR_IMAGE_WIDTH * res::TOOLBAR_IMAGE_COUNT, res::TOOLBAR_IMAGE_HEIGHT,
                 QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared before painting.
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int index = 0; index < res::TOOLBAR_IMAGE_COUNT; ++index) {
        painter.drawImage(index * res::TOOLBAR_IMAGE_WIDTH, 0, ToImage(res::ToolbarImage(index)));
    }
    return strip;
}

QIcon AppIcon() {
    return QIcon(QPixmap::fromImage(ToImage(res::IconPicture(IDR_MAINFRAME))));
}
