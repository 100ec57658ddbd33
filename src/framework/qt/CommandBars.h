#pragma once

#include <functional>
#include <vector>

#include "framework/CmdTarget.h"

class QAction;
class QImage;
class QMenu;
class QMenuBar;
class QObject;
class QToolBar;

namespace fw {

class FrameWindow;

// A frame's menu bar, accelerators and toolbar, built from the installed resources' tables
// (GetResources). Every item is an action that sends its command to the frame and carries
// the command's status prompt; toolbar buttons show its tooltip too. Menu items are brought
// up to date when their popup opens, toolbar buttons when the frame asks (at idle time).
class CommandBars {
  public:
    explicit CommandBars(FrameWindow& frame) : m_frame(frame) {}

    // Fills `bar` with the resources' menu. `popupShown` hears true when a popup opens (after
    // its items are up to date) and false when it closes.
    void BuildMenuBar(QMenuBar& bar, std::function<void(bool)> popupShown);
    // One shortcut of the frame's window per accelerator of the resources.
    void LoadAccelTable();
    // Fills `bar` with one button per item of the resources' toolbar; `strip` holds its
    // images side by side. False when the strip is smaller than the toolbar's images.
    bool LoadToolBar(QToolBar& bar, const QImage& strip);
    // Brings the toolbar buttons up to date, with automatic disabling.
    void UpdateToolBar();
    // Brings every item of the menus of `bar` up to date, as opening each popup would, so
    // that what a screen reader reads of a closed menu holds.
    void UpdateMenuBar(const QMenuBar& bar);

  private:
    void UpdateMenu(QMenu& menu);
    // A command's action: its status prompt, and its tooltip when `withTooltip` (buttons).
    QAction* CreateCommandAction(CommandId id, QObject* parent, bool withTooltip);

    FrameWindow& m_frame;
    std::vector<QAction*> m_toolbarActions;
};

}  // namespace fw
