#pragma once

#include <cstdint>
#include <vector>

#include "model/CellMap.h"
#include "view/PixelImage.h"

// The index in a row of `sourceSize` pixels whose pixel holds the centre of pixel `index`
// of the same row stretched to `targetSize` pixels: nearest-neighbour sampling, so that
// every pixel of the result is one pixel of the source and edges stay sharp.
// 0 <= index < targetSize; both sizes at least 1.
int NearestSample(int index, int targetSize, int sourceSize);

// A map as the editor's view draws it (set cells white, clear cells black, the border ring
// included), scaled to `size` x `size` pixels by NearestSample. Rows come one at a time, so
// that a large picture never has to be held whole.
class ThumbnailImage {
  public:
    static constexpr std::uint8_t kBlack = 0;
    static constexpr std::uint8_t kWhite = 255;

    // size >= 1.
    ThumbnailImage(const CellMap& cells, int size);

    int GetSize() const noexcept { return m_size; }
    // Fills `row` with the GetSize() grey levels (kBlack or kWhite) of row `y`, top first.
    void GetRow(int y, std::uint8_t* row) const;

  private:
    PixelImage m_map;           // the view's picture, MAP_PIXELS square
    std::vector<int> m_source;  // for each thumbnail column, the picture's column
    int m_size;
};
