#pragma once

#include <QIconEngine>
#include <QImage>

class QPalette;

namespace fw {

// A toolbar button's picture, from one of the images of a toolbar strip (16 colours on a
// transparent background), as the toolbar shows it:
// - its light grey, black, dark grey and white in the palette's button face, button text,
//   shadow (Dark) and highlight (Light) colours, so the picture follows light and dark
//   themes;
// - where another of its colours meets the bar with too little contrast to be seen, a
//   one-pixel edge in the button text colour around it (the blue "?" on a dark bar);
// - disabled, embossed from its own shape (every pixel that is neither face nor highlight):
//   the shape in the highlight colour one pixel down and right, then in the shadow colour;
// - at the device's resolution, each picture pixel repeated (nearest neighbour), so it stays
//   as sharp as the map at every scale.
class ToolbarImageEngine : public QIconEngine {
  public:
    explicit ToolbarImageEngine(QImage image);

    // `image` (ARGB32) as `palette` shows it in `mode`, at its own size.
    static QImage Shown(const QImage& image, const QPalette& palette, QIcon::Mode mode);

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

  private:
    QImage m_image;
};

}  // namespace fw
