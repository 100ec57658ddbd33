/*
 * Turns the program's letter-drawn resource pictures into Qt images. The toolbar pictures become
 * one full-colour strip, side by side; the icons become palette images, enlarged by repeating
 * pixels. The two icon functions share one signature, so that IconAtSize can take either and
 * choose between an exact enlargement and a smooth one.
 */
#include "PictureImages.h"

#include <QList>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "res/MainFrameResources.h"
#include "res/Pictures.h"
#include "res/Resource.h"

namespace {

// Row by row: ARGB32 holds each pixel as the one 32-bit value that ToArgb32 gives, and the
// pixel-by-pixel way cost the start-up more than drawing the images.
QImage ToImage(const res::PictureResource& picture) {
    const std::vector<std::uint32_t> pixels = res::ToArgb32(picture);
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    const auto width = static_cast<std::size_t>(picture.width);
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(
            pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width),
            width, reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
    }
    return image;
}

// Palette images keep the pictures exact at every whole scale, and encode many times faster
// than full-colour ones.
QImage ToPaletteImage(const res::PictureResource& picture, int scale) {
    // A letter's position here is its index in the colour table built below, so table and pixels
    // must use this same string.
    constexpr std::string_view kLetters = ".krgynptsdRGYBMCw";  // "." first: unknown is clear
    scale = std::max(scale, 1);
    QList<QRgb> colours;
    for (const char letter : kLetters) {
        colours.push_back(res::PaletteColour(letter));
    }
    QImage image(picture.width * scale, picture.height * scale, QImage::Format_Indexed8);
    image.setColorTable(colours);
    for (int y = 0; y < picture.height; ++y) {
        const std::string_view row = picture.rows[static_cast<std::size_t>(y)];
        uchar* line = image.scanLine(y * scale);
        for (int x = 0; x < picture.width; ++x) {
            const auto column = static_cast<std::size_t>(x);
            // Columns past the end of a short row get index 0, as unknown letters do.
            const std::size_t found = column < row.size() ? kLetters.find(row[column]) : 0;
            const auto index = static_cast<uchar>(found == std::string_view::npos ? 0 : found);
            std::fill_n(line + static_cast<std::ptrdiff_t>(x) * scale, scale, index);
        }
        for (int repeat = 1; repeat < scale; ++repeat) {
            std::copy_n(line, image.width(), image.scanLine(y * scale + repeat));
        }
    }
    return image;
}

}  // namespace

QImage ToolbarStrip() {
    QImage strip(res::TOOLBAR_IMAGE_WIDTH * res::TOOLBAR_IMAGE_COUNT, res::TOOLBAR_IMAGE_HEIGHT,
                 QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels.
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    // Copies each picture's alpha as it is instead of blending it with the strip.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int index = 0; index < res::TOOLBAR_IMAGE_COUNT; ++index) {
        painter.drawImage(index * res::TOOLBAR_IMAGE_WIDTH, 0, ToImage(res::ToolbarImage(index)));
    }
    return strip;
}

QIcon AppIcon() {
    QIcon icon;
    for (const int size : kIconSizes) {
        icon.addPixmap(QPixmap::fromImage(IconAtSize(&AppIconImage, size)));
    }
    return icon;
}

QImage IconAtSize(QImage (*picture)(int scale), int size) {
    const QImage drawn = picture(1);
    if (drawn.isNull()) {
        return {};
    }
    // With a picture 32 wide, size 64 is drawn at scale 2, while 48 leaves a remainder and is
    // smoothly scaled from scale 1. The null check above also keeps the width from being a zero
    // divisor.
    return size % drawn.width() == 0
               ? picture(size / drawn.width())
               : drawn.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage AppIconImage(int scale) {
    return ToPaletteImage(res::IconPicture(IDR_MAINFRAME), scale);
}

QImage DocumentIconImage(int scale) {
    return ToPaletteImage(res::IconPicture(IDR_DOCUMENT_ICON), scale);
}
