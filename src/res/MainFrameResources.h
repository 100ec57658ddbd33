#pragma once

#include <span>

#include "ResourceTypes.h"

namespace res {

// Menu 128: the popups of the menu bar, in order.
std::span<const MenuPopupResource> MainMenu();
// Accelerator table 128, in order.
std::span<const AcceleratorResource> MainAccelerators();
// Toolbar 128, in order; images are 16 x 15 pixels.
std::span<const ToolbarItemResource> MainToolbar();
inline constexpr int TOOLBAR_IMAGE_WIDTH = 16;
inline constexpr int TOOLBAR_IMAGE_HEIGHT = 15;
inline constexpr int TOOLBAR_IMAGE_COUNT = 8;
// The status bar's panes: the message pane (ID_SEPARATOR), then CAP, NUM, SCRL.
std::span<const unsigned> StatusIndicators();

}  // namespace res
