#pragma once

#include <span>
#include <string_view>

// The program's icons in the hicolor theme as PNG files, encoded when the program is built
// (by IconPngsGenerator.cpp, from the pictures of Pictures.h) rather than at every start:
// compressing them took more time of a start than all else the registration does.
namespace desktop {

struct IconPng {
    std::string_view context;  // the theme's context folder: "apps", "mimetypes"
    std::string_view suffix;   // the icon's name after the application id
    int size;                  // pixels square
    std::span<const unsigned char> bytes;
};

// Every icon in every size, the program's first.
std::span<const IconPng> IconPngs();

}  // namespace desktop
