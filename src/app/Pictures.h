#pragma once

#include <QIcon>
#include <QImage>

// The pictures of the main frame: the toolbar's eight images side by side (16 x 15 each,
// transparent where the button face shows through) and the application icon.
QImage ToolbarStrip();
QIcon AppIcon();

// The icons of the program and of its map files as palette images (the sixteen colours and a
// transparent background), each picture pixel drawn as a `scale` x `scale` square: 32 * scale
// pixels wide and high. A scale below 1 counts as 1.
QImage AppIconImage(int scale = 1);
QImage DocumentIconImage(int scale = 1);
