/*
 * Decodes a PNG file through libpng's simplified interface in two steps: the header gives the
 * size, then the whole picture is decoded into a buffer of that size. A failure in either step
 * gives no picture rather than part of one.
 */
#include "PngPixels.h"

#include <png.h>

#include <bit>

namespace desktoptest {

std::optional<PngPixels> PngPixels::Read(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    // The bytes in memory that make 0xAARRGGBB as one value on this machine.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    PngPixels pixels;
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    pixels.argb.resize(static_cast<std::size_t>(image.width) * image.height);
    // A null background is allowed because the format keeps alpha, and a row stride of 0 means
    // rows without padding, as At() expects.
    if (png_image_finish_read(&image, nullptr, pixels.argb.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    return pixels;
}

}  // namespace desktoptest
