#pragma once

#include <span>
#include <string_view>

namespace fw {

// The shapes of the tables the framework reads from its resource lookup (ResourceLookup).
// Texts are UTF-8.

// One string of a string table.
struct StringResource {
    unsigned id;
    std::string_view text;
};

enum MenuItemFlags : unsigned {
    menuSeparator = 0x1,  // a separator line; no id, no caption
    menuGrayed = 0x2,     // shown disabled from the start
};

struct MenuItemResource {
    unsigned id;
    std::string_view caption;  // "\t" separates the accelerator text; "&" marks the mnemonic
    unsigned flags;
};

struct MenuPopupResource {
    std::string_view caption;
    std::span<const MenuItemResource> items;
};

// One accelerator; `keys` in portable key-sequence text ("Ctrl+C", "Shift+Del", "F6").
struct AcceleratorResource {
    std::string_view keys;
    unsigned id;
};

// One toolbar item: a button showing image `image` (0-based in the strip) that sends `id`,
// or a separator (id 0, image -1).
struct ToolbarItemResource {
    unsigned id;
    int image;
};

// A toolbar: its items in order, and the strip of its images, `imageCount` images of
// `imageWidth` x `imageHeight` pixels side by side.
struct ToolbarResource {
    std::span<const ToolbarItemResource> items;
    int imageWidth = 0;
    int imageHeight = 0;
    int imageCount = 0;
};

}  // namespace fw
