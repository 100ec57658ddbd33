#pragma once

#include <QIcon>
#include <QImage>

// The pictures of the main frame: the toolbar's eight images side by side (16 x 15 each,
// transparent where the button face shows through) and the application icon.
QImage ToolbarStrip();
QIcon AppIcon();
