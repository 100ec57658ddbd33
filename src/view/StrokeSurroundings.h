#pragma once

class CTarnwellDoc;

// What the stroke logic needs of the view's window and its document. The window binding
// implements it with the pointer grab and repaints; tests substitute a recorder.
class StrokeSurroundings {
  public:
    virtual ~StrokeSurroundings() = default;

    // The document the view shows; never null while pointer events arrive.
    virtual CTarnwellDoc* GetDocument() = 0;
    // Moves and the release keep reaching the view wherever the pointer goes.
    virtual void SetCapture() = 0;
    // Harmless when the view does not hold the capture.
    virtual void ReleaseCapture() = 0;
    // Asks for one later repaint of the whole client area; requests before it merge.
    virtual void InvalidateRect(bool erase) = 0;
    // The window's default handling of the event being handled.
    virtual void Default() = 0;

  protected:
    StrokeSurroundings() = default;
    StrokeSurroundings(const StrokeSurroundings&) = default;
    StrokeSurroundings& operator=(const StrokeSurroundings&) = default;
};
