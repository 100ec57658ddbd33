#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A width x height image of 32-bit pixels 0xAARRGGBB, rows top to bottom, no padding.
class PixelImage {
  public:
    PixelImage(int width, int height);

    int GetWidth() const noexcept { return m_width; }
    int GetHeight() const noexcept { return m_height; }
    std::uint32_t* GetBits() noexcept { return m_pixels.data(); }
    const std::uint32_t* GetBits() const noexcept { return m_pixels.data(); }
    std::uint32_t At(int x, int y) const {
        return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                        static_cast<std::size_t>(x)];
    }

  private:
    int m_width;
    int m_height;
    std::vector<std::uint32_t> m_pixels;
};
