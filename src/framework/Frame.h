#pragma once

#include "CmdTarget.h"

namespace fw {

class Document;

// What the lifecycle code needs of a frame window: its window shell implements it with a
// real main window, tests with a fake. Its command routing (OnCmdMsg) walks the active
// view, the view's document, the document's template, the frame itself and the
// application.
class Frame : public CmdTarget {
  public:
    // The view's initial update (repaint and fitting), then activation (shown if hidden,
    // restored if minimised, raised) when `makeVisible`, then the caption from the title.
    virtual void InitialUpdateFrame(Document* document, bool makeVisible) = 0;
    // Composes the caption from the frame title and the active document's title again;
    // the window text changes only when the result differs.
    virtual void OnUpdateFrameTitle() = 0;
    // The view that commands reach first; null if none.
    virtual CmdTarget* GetActiveView() = 0;
    virtual Document* GetActiveDocument() = 0;
    // Sends a command to the window as a menu item would, through its routing.
    virtual void SendCommand(CommandId id) = 0;
    // Asks the window to close as its close box would (the save-changes prompt first).
    virtual void PostClose() = 0;
    // Shows the window as start-up asks; `show` false hides it.
    virtual void ShowWindow(bool show) = 0;
    // Brings the window to the top: restored if minimised, raised and activated.
    virtual void ActivateFrame() = 0;
    // Repaints every view of the frame as a whole.
    virtual void UpdateAllViews() = 0;
};

}  // namespace fw
