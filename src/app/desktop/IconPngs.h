#pragma once

#include <span>

// The program's icons as PNG files, encoded when the program is built (by the program's
// IconPngsGenerator, from its pictures) rather than at every start: compressing them took
// more time of a start than all else the registration does.
namespace desktop {

// Whose icon it is: the program's own, or that of its map files.
enum class IconOf { program, document };

struct IconPng {
    IconOf icon;
    int size;  // pixels square
    std::span<const unsigned char> bytes;
};

// Every icon in every size, the program's first.
std::span<const IconPng> IconPngs();

}  // namespace desktop
