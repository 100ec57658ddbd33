#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktoptest {

// The picture of a PNG file as the tests look at it: each pixel one 32-bit value, alpha in
// the top byte, then red, green and blue (0xAARRGGBB, as the resources' pictures give it).
struct PngPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row by row, top first

    std::uint32_t At(int x, int y) const {
        return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }

    // The file at `path` read by libpng; nothing when it is no whole, valid PNG file.
    static std::optional<PngPixels> Read(const std::string& path);
};

}  // namespace desktoptest
