#pragma once

#include <QIcon>
#include <QImage>
#include <array>

// The program's pictures, which the resources hold as rows of colour letters, as Qt images.

// The pictures of the main frame: the toolbar's eight images side by side (16 x 15 each,
// transparent where the button face shows through) and the application icon, at every size
// it is installed at.
QImage ToolbarStrip();
QIcon AppIcon();

// The sizes, in pixels, the program's icons are installed at.
inline constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

// The icons of the program and of its map files as palette images (the sixteen colours and a
// transparent background), each picture pixel drawn as a `scale` x `scale` square: 32 * scale
// pixels wide and high. A scale below 1 counts as 1.
QImage AppIconImage(int scale = 1);
QImage DocumentIconImage(int scale = 1);

// The icon that `picture` draws, `size` pixels square: at whole multiples of its drawn size
// every pixel is repeated, so it stays sharp; other sizes are scaled smoothly. Null when
// `picture` draws nothing.
QImage IconAtSize(QImage (*picture)(int scale), int size);
