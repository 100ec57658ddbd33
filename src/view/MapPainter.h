#pragma once

#include <cstddef>
#include <cstdint>

#include "DevicePixelGrid.h"
#include "PixelImage.h"
#include "model/CellMap.h"

// Draws a map as the view shows it: every pixel black except a white CELL_PIXELS square for
// every set cell, the border ring included, with the map's top-left at the image's top-left
// and everything beyond the image's edge cut off. Each pixel is written once.
class MapPainter {
  public:
    static constexpr std::uint32_t kClearColour = 0xFF000000u;
    static constexpr std::uint32_t kSetColour = 0xFFFFFFFFu;

    // Paints into `width` x `height` pixels whose rows lie `stride` pixels apart.
    static void Paint(const CellMap& cells, std::uint32_t* pixels, int width, int height,
                      std::ptrdiff_t stride);
    // The same on a scaled display: the pixels are device pixels, and `across` and `down`
    // say which pixel of the view each one shows (counted from the first as 0).
    static void Paint(const CellMap& cells, std::uint32_t* pixels, int width, int height,
                      std::ptrdiff_t stride, const DevicePixelGrid& across,
                      const DevicePixelGrid& down);
    static void Paint(const CellMap& cells, PixelImage& image);
};
