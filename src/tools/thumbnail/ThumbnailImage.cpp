#include "ThumbnailImage.h"

#include <cstddef>

#include "view/MapPainter.h"
#include "view/ViewGeometry.h"

int NearestSample(int index, int targetSize, int sourceSize) {
    // The centre of pixel `index` is (index + 1/2) * sourceSize / targetSize in the source;
    // doubling both sides keeps the arithmetic exact, in 64 bits against overflow.
    const std::int64_t centre = (2 * std::int64_t{index} + 1) * sourceSize;
    return static_cast<int>(centre / (2 * std::int64_t{targetSize}));
}

ThumbnailImage::ThumbnailImage(const CellMap& cells, int size)
    : m_map(MAP_PIXELS, MAP_PIXELS), m_source(static_cast<std::size_t>(size)), m_size(size) {
    MapPainter::Paint(cells, m_map);
    for (int x = 0; x < size; ++x) {
        m_source[static_cast<std::size_t>(x)] = NearestSample(x, size, MAP_PIXELS);
    }
}

void ThumbnailImage::GetRow(int y, std::uint8_t* row) const {
    const std::uint32_t* line =
        m_map.GetBits() +
        static_cast<std::ptrdiff_t>(m_source[static_cast<std::size_t>(y)]) * m_map.GetWidth();
    for (const int x : m_source) {
        *row++ = line[x] == MapPainter::kSetColour ? kWhite : kBlack;
    }
}
