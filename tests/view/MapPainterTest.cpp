/*
 * Checks the map painter by painting small maps into images and comparing each pixel with a
 * second, simple calculation of what belongs there. The image is filled with a marker colour
 * before painting, so pixels left out count as differences too. Hand-picked cases add fixed pixels
 * at cell and map edges, and the last test paints straight into a buffer whose rows are longer
 * than the picture.
 */
#include "view/MapPainter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/Concat.h"
#include "view/ViewGeometry.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The image by its definition: white exactly where a set cell of the map lies.
std::uint32_t Expected(const CellMap& cells, int x, int y) {
    // Past the map the picture is black whatever the cells hold. The check also protects the index
    // below: column 30 would read the first cell of the next row.
    if (x >= MAP_PIXELS || y >= MAP_PIXELS) {
        return kBlack;
    }
    // Cells are stored row by row, so pixel (75, 112) is column 5, row 7 and reads cell 7 * 30 + 5
    // = 215.
    return cells[static_cast<std::size_t>((y / CELL_PIXELS) * MAP_SIZE + x / CELL_PIXELS)] ? kWhite
                                                                                           : kBlack;
}

// The first pixel that differs from the definition, or "" when none does.
std::string FirstDifference(const CellMap& cells, const PixelImage& image) {
    // An image of zero width or height has nothing to compare and yields "".
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.At(x, y) != Expected(cells, x, y)) {
                return Concat("(", std::to_string(x), ", ", std::to_string(y), ")");
            }
        }
    }
    return "";
}

PixelImage Paint(const CellMap& cells, int w, int h) {
    PixelImage image(w, h);
    // The filler is neither black nor white, so FirstDifference reports a skipped pixel as wrong.
    std::fill(image.GetBits(), image.GetBits() + w * h, 0x12345678u);  // no pixel left over
    MapPainter::Paint(cells, image);
    return image;
}

CellMap With(std::initializer_list<std::pair<int, int>> setCells) {
    CellMap cells{};
    for (const auto& [col, row] : setCells) {
        // Pairs give the column first, but the index counts rows first: (4, 7) sets cell 214.
        cells[static_cast<std::size_t>(row * MAP_SIZE + col)] = true;
    }
    return cells;
}

TEST(MapPainter, NamedCases) {
    CellMap column29{};
    for (int r = 0; r < MAP_SIZE; ++r) {
        column29[static_cast<std::size_t>(r * MAP_SIZE + 29)] = true;
    }
    CellMap allSet{};
    allSet.fill(true);
    struct Case {
        const char* name;
        CellMap cells;
        int w, h;
        std::vector<std::tuple<int, int, std::uint32_t>> probes;
    };
    const Case cases[] = {
        {"new map", CellMap{}, 450, 450, {{0, 0, kBlack}, {449, 449, kBlack}}},
        {"(0, 0)",
         With({{0, 0}}),
         450,
         450,
         {{0, 0, kWhite}, {14, 14, kWhite}, {15, 0, kBlack}, {0, 15, kBlack}}},
        {"(29, 29)",
         With({{29, 29}}),
         450,
         450,
         {{435, 435, kWhite}, {449, 449, kWhite}, {434, 449, kBlack}, {449, 434, kBlack}}},
        {"neighbours (4, 7) and (5, 7)",
         With({{4, 7}, {5, 7}}),
         450,
         450,
         {{60, 105, kWhite},
          {74, 112, kWhite},
          {75, 112, kWhite},
          {89, 119, kWhite},
          {59, 112, kBlack},
          {90, 112, kBlack},
          {75, 104, kBlack},
          {75, 120, kBlack}}},
        {"all set in 460 x 470",
         allSet,
         460,
         470,
         {{449, 449, kWhite}, {450, 0, kBlack}, {459, 469, kBlack}, {0, 450, kBlack}}},
        {"column 29 in 440 x 450",
         column29,
         440,
         450,
         {{434, 0, kBlack}, {435, 0, kWhite}, {439, 449, kWhite}}},
    };
    for (const auto& c : cases) {
        const PixelImage image = Paint(c.cells, c.w, c.h);
        EXPECT_EQ(FirstDifference(c.cells, image), "") << c.name;
        // These colours are written out by hand and do not pass through Expected, so a mistake
        // shared by it and the painter still shows.
        for (const auto& [x, y, colour] : c.probes) {
            EXPECT_EQ(image.At(x, y), colour) << c.name << " at (" << x << ", " << y << ")";
        }
    }
}

TEST(MapPainter, RandomMapsAtAnySizeMatchTheDefinition) {
    std::mt19937 random(20261218);
    // The sizes fall just short of and just past a cell edge at 15 and the map edge at 450; the
    // zero width has no pixels to paint.
    const int sizes[][2] = {{1, 1}, {14, 16}, {449, 451}, {451, 449}, {700, 300}, {0, 10}};
    for (const auto& size : sizes) {
        CellMap cells{};
        for (auto& cell : cells) {
            cell = random() % 2 == 0;
        }
        EXPECT_EQ(FirstDifference(cells, Paint(cells, size[0], size[1])), "")
            << size[0] << " x " << size[1];
    }
}

TEST(MapPainter, PaintsIntoRowsWithPadding) {
    const CellMap cells = With({{0, 0}, {1, 1}});
    // The stride counts pixels, not bytes. Row 15 starts at entry 600, and entries 30 to 39 of
    // each row are padding.
    constexpr int kStride = 40;
    std::vector<std::uint32_t> pixels(kStride * 30, 0x12345678u);
    MapPainter::Paint(cells, pixels.data(), 30, 30, kStride);
    EXPECT_EQ(pixels[0], kWhite);
    EXPECT_EQ(pixels[15 * kStride + 15], kWhite);
    EXPECT_EQ(pixels[15 * kStride + 14], kBlack);
    EXPECT_EQ(pixels[30], 0x12345678u) << "padding beyond the width stays untouched";
}

}  // namespace
