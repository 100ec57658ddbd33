#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "MenuCaption.h"
#include "ResourceTypes.h"

namespace fw {

// Checks of a program's resource tables that hold whatever the texts say. Each is usable
// at compile time, beside the table (static_assert), and in tests.

// Every id after the one before it: lookups search the table by halves.
constexpr bool IsSortedById(std::span<const StringResource> strings) {
    for (std::size_t i = 1; i < strings.size(); ++i) {
        if (strings[i - 1].id >= strings[i].id) {
            return false;
        }
    }
    return true;
}

// Whether `keys` send `id` in `accelerators`.
constexpr bool IsAccelerator(std::span<const AcceleratorResource> accelerators,
                             std::string_view keys, unsigned id) {
    for (const AcceleratorResource& accelerator : accelerators) {
        if (accelerator.keys == keys && accelerator.id == id) {
            return true;
        }
    }
    return false;
}

// Every item of `menu` whose caption shows a key text is sent by exactly those keys: the
// menu shows the key text, the accelerator table decides what the keys do.
constexpr bool CaptionKeysAreAccelerators(std::span<const MenuPopupResource> menu,
                                          std::span<const AcceleratorResource> accelerators) {
    for (const MenuPopupResource& popup : menu) {
        for (const MenuItemResource& item : popup.items) {
            const std::string_view keys = CaptionKeys(item.caption);
            if (!keys.empty() && !IsAccelerator(accelerators, keys, item.id)) {
                return false;
            }
        }
    }
    return true;
}

// Every button of `items` shows one of the `imageCount` images of the strip; a separator
// (id 0) shows none (-1).
constexpr bool ToolbarImagesInRange(std::span<const ToolbarItemResource> items, int imageCount) {
    for (const ToolbarItemResource& item : items) {
        const bool inRange =
            item.id == 0 ? item.image == -1 : item.image >= 0 && item.image < imageCount;
        if (!inRange) {
            return false;
        }
    }
    return true;
}

}  // namespace fw
