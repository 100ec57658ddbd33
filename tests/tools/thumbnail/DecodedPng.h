#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A PNG file as a test sees it: its header's facts and its pixels as grey levels.
struct DecodedPng {
    int width = 0;
    int height = 0;
    int bitDepth = 0;    // as the header states it
    int colourType = 0;  // as the header states it: 0 grey, 2 RGB, 3 palette, 4 / 6 with alpha
    std::vector<std::uint8_t> grey;  // row by row, top first

    std::uint8_t At(int x, int y) const {
        return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }

    // Decodes `bytes` with libpng; nothing when they are not a whole, valid PNG.
    static std::optional<DecodedPng> Decode(const std::vector<std::uint8_t>& bytes);
};
