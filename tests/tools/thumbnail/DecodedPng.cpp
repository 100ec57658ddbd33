#include "DecodedPng.h"

#include <png.h>

#include <array>
#include <cstring>

namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The first chunk must be IHDR: length, type, width, height, bit depth, colour type.
bool ReadHeader(const std::vector<std::uint8_t>& bytes, DecodedPng& png) {
    if (bytes.size() < 26 || std::memcmp(bytes.data(), kSignature.data(), 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) {
        return false;
    }
    png.bitDepth = bytes[24];
    png.colourType = bytes[25];
    return true;
}

}  // namespace

std::optional<DecodedPng> DecodedPng::Decode(const std::vector<std::uint8_t>& bytes) {
    DecodedPng png;
    if (!ReadHeader(bytes, png)) {
        return std::nullopt;
    }
    // The simplified reading interface keeps libpng's error handling inside libpng.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return std::nullopt;
    }
    image.format = PNG_FORMAT_GRAY;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    png.grey.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, png.grey.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return png;
}
