/*
 * Draws a toolbar picture in the colours of the application's palette. The picture is kept
 * unaltered as ARGB32, and each request recolours it afresh, so a changed palette shows at the
 * next drawing. The disabled mode reduces it to an embossed outline in two colours; the other
 * modes swap four fixed colours for palette roles and edge what would vanish against the bar.
 * Recolouring comes before scaling, as it compares exact pixel values.
 */
#include "ToolbarImageEngine.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace fw {

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kDarkGrey = 0xFF808080;
constexpr QRgb kLightGrey = 0xFFC0C0C0;
constexpr QRgb kWhite = 0xFFFFFFFF;

// A colour of the picture that the palette's colours stand in for.
struct ColourRole {
    QRgb colour;
    QPalette::ColorRole role;
};

// Matched on the whole pixel, alpha included: a half-transparent black is not mapped and keeps its
// colour.
constexpr std::array<ColourRole, 4> kMappedColours{{
    {kLightGrey, QPalette::Button},
    {kBlack, QPalette::ButtonText},
    {kDarkGrey, QPalette::Dark},
    {kWhite, QPalette::Light},
}};

// Below this contrast (as the accessibility guidelines measure it) a colour is lost against
// the bar.
constexpr qreal kLeastContrast = 2.0;

qreal Luminance(QRgb colour) {
    const auto linear = [](int channel) {
        const qreal c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

qreal Contrast(QRgb a, QRgb b) {
    const qreal la = Luminance(a);
    const qreal lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool IsMapped(QRgb colour) {
    return std::any_of(kMappedColours.begin(), kMappedColours.end(),
                       [colour](const ColourRole& m) { return m.colour == colour; });
}

QRgb Mapped(QRgb colour, const QPalette& palette) {
    for (const ColourRole& m : kMappedColours) {
        if (m.colour == colour) {
            return palette.color(QPalette::Active, m.role).rgba();
        }
    }
    return colour;
}

// The bounds test must come first, since a neighbour of a border pixel may lie outside the image.
// Partly transparent pixels count as opaque.
bool Opaque(const QImage& image, int x, int y) {
    return image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) != 0;
}

// Whether the pixel at (x, y), transparent, touches a colour of its own that the bar hides.
bool NeedsEdge(const QImage& image, int x, int y, QRgb bar) {
    constexpr std::array<std::pair<int, int>, 4> kNeighbours{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    for (const auto& [dx, dy] : kNeighbours) {
        if (!Opaque(image, x + dx, y + dy)) {
            continue;
        }
        const QRgb colour = image.pixel(x + dx, y + dy);
        // Mapped colours are passed over because they change with the palette anyway. Pure yellow
        // (luminance about 0.93) on a C0C0C0 bar (about 0.53) gives 0.98 / 0.58, roughly 1.7, and
        // so needs an edge.
        if (!IsMapped(colour) && Contrast(colour, bar) < kLeastContrast) {
            return true;
        }
    }
    return false;
}

QImage Coloured(const QImage& image, const QPalette& palette) {
    const QRgb bar = palette.color(QPalette::Active, QPalette::Button).rgba();
    const QRgb edge = palette.color(QPalette::Active, QPalette::ButtonText).rgba();
    QImage shown(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = image.pixel(x, y);
            if (qAlpha(colour) != 0) {
                shown.setPixel(x, y, Mapped(colour, palette));
            } else {
                // Neighbours are read from the source, not from `shown`, so an edge pixel never
                // causes another edge. The 0 has to be written too: a new QImage starts with
                // undefined pixels.
                shown.setPixel(x, y, NeedsEdge(image, x, y, bar) ? edge : 0);
            }
        }
    }
    return shown;
}

// The shape of a disabled picture: what is neither button face nor highlight.
bool InShape(const QImage& image, int x, int y) {
    const QRgb colour = image.pixel(x, y);
    return qAlpha(colour) != 0 && colour != kLightGrey && colour != kWhite;
}

QImage Embossed(const QImage& image, const QPalette& palette) {
    const QRgb highlight = palette.color(QPalette::Active, QPalette::Light).rgba();
    const QRgb shadow = palette.color(QPalette::Active, QPalette::Dark).rgba();
    QImage shown(image.size(), QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    // The shadow pass runs second, to cover the highlight where they overlap. Where the two
    // colours differ, shape pixels at (4, 4) and (5, 5) end as shadow on both, with highlight left
    // only at (6, 6).
    for (const QRgb colour : {highlight, shadow}) {
        const int offset = colour == highlight ? 1 : 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // A shifted pixel that would fall outside the picture is dropped, so the result
                // keeps the source's size.
                if (InShape(image, x, y) && shown.rect().contains(x + offset, y + offset)) {
                    shown.setPixel(x + offset, y + offset, colour);
                }
            }
        }
    }
    return shown;
}

}  // namespace

ToolbarImageEngine::ToolbarImageEngine(QImage image)
    : m_image(std::move(image).convertToFormat(QImage::Format_ARGB32)) {}

QImage ToolbarImageEngine::Shown(const QImage& image, const QPalette& palette, QIcon::Mode mode) {
    // Callers may pass any format; the colour comparisons need plain, non-premultiplied ARGB
    // values.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    return mode == QIcon::Disabled ? Embossed(argb, palette) : Coloured(argb, palette);
}

QPixmap ToolbarImageEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) {
    const QImage shown = Shown(m_image, QGuiApplication::palette(), mode);
    // Fast scaling repeats or drops whole pixels, so no blended colours appear. The result has
    // exactly the size asked for, even if that stretches the picture.
    return QPixmap::fromImage(shown.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void ToolbarImageEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
                               QIcon::State state) {
    // `rect` is in logical units, the pixmap in device pixels: at a ratio of 1.5 a 16 x 16 rect
    // asks for 24 x 24, and setting the ratio on the pixmap makes it cover 16 x 16 again.
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    QPixmap shown = pixmap(rect.size() * ratio, mode, state);
    shown.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), shown);
}

QSize ToolbarImageEngine::actualSize(const QSize& size, QIcon::Mode /*mode*/,
                                     QIcon::State /*state*/) {
    // Any size can be met, as pixmap() scales up as well as down.
    return size;
}

QList<QSize> ToolbarImageEngine::availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) {
    return {m_image.size()};
}

QIconEngine* ToolbarImageEngine::clone() const {
    // The caller owns the copy; the image data is shared by QImage until one side writes to it.
    return new ToolbarImageEngine(m_image);
}

QString ToolbarImageEngine::key() const {
    return QStringLiteral("fw::ToolbarImageEngine");
}

}  // namespace fw
