#pragma once

#include "framework/qt/ViewWindow.h"
#include "view/StrokeLogic.h"
#include "view/StrokeSurroundings.h"

class CTarnwellDoc;

// The map view: the frame's one pane. It paints the whole map from one off-screen image,
// edits it with the left button, and fits the frame to the map at each initial update.
class CTarnwellView : public fw::ViewWindow, public StrokeSurroundings {
  public:
    explicit CTarnwellView(CTarnwellDoc& document, QWidget* parent = nullptr);

    // The base's initial update (a repaint of the whole view), then FitFrameToMap.
    void OnInitialUpdate() override;
    // Sizes the frame so that the client area is MAP_PIXELS square, keeping its position:
    // the client area is measured with the frame laid out at FIT_PROBE_SIZE, and the frame
    // gets FitFrameSize of it. Only the final size reaches the window system.
    void FitFrameToMap();
    void OnDraw(QPainter& painter) override;

    const StrokeLogic& GetStrokeLogic() const noexcept { return m_stroke; }

    // StrokeSurroundings. While the left button is held the window system delivers the
    // moves and the release to the pressed widget wherever the pointer goes, which is the
    // capture the stroke needs; taking and releasing it are therefore no-ops.
    CTarnwellDoc* GetDocument() override;
    void SetCapture() override {}
    void ReleaseCapture() override {}
    void InvalidateRect(bool erase) override;
    void Default() override {}

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    // Nothing: the map shows nothing of the focus, and a repaint draws a whole new image of
    // it (the window's activation gives the view the focus right after its first picture).
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    ViewPoint ClientPoint(const QMouseEvent& event) const;

    StrokeLogic m_stroke;
};
