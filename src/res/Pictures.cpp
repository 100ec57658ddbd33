/*
 * Stores the toolbar images and icons as rows of letters and turns them into 32-bit pixels. A
 * caller gets a PictureResource from ToolbarImage or IconPicture and passes it to ToArgb32, which
 * looks up each letter with PaletteColour. The pictures are views of constant arrays, so nothing
 * is copied until the pixels are made. An unknown index or id gives a picture with no rows, which
 * becomes an empty pixel list.
 */
#include "Pictures.h"

#include <algorithm>
#include <array>

#include "Resource.h"

namespace res {

namespace {

// The colour is 0xRRGGBB without alpha; PaletteColour adds it.
struct PaletteEntry {
    char letter;
    std::uint32_t rgb;
};

// Letters are case-sensitive: "r" is 0x800000 and "R" is 0xFF0000. The background "." has no
// entry, and that is what makes it transparent.
constexpr std::array kPalette{
    PaletteEntry{'k', 0x000000}, PaletteEntry{'r', 0x800000}, PaletteEntry{'g', 0x008000},
    PaletteEntry{'y', 0x808000}, PaletteEntry{'n', 0x000080}, PaletteEntry{'p', 0x800080},
    PaletteEntry{'t', 0x008080}, PaletteEntry{'s', 0xC0C0C0}, PaletteEntry{'d', 0x808080},
    PaletteEntry{'R', 0xFF0000}, PaletteEntry{'G', 0x00FF00}, PaletteEntry{'Y', 0xFFFF00},
    PaletteEntry{'B', 0x0000FF}, PaletteEntry{'M', 0xFF00FF}, PaletteEntry{'C', 0x00FFFF},
    PaletteEntry{'w', 0xFFFFFF},
};

using ToolbarRows = std::array<std::string_view, 15>;

// The array type fixes the number of rows but not their length. A row must have exactly 16
// letters: one letter too few would move every later pixel of the picture one place forward in
// ToArgb32's result.
constexpr ToolbarRows kNewImage{
    "................", "...kkkkkkkk.....", "...kwwwwwwkk....", "...kwwwwwwksk...",
    "...kwwwwwwkkkk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..", "...kwwwwwwwwwk..",
    "...kwwwwwwwwwk..", "...kkkkkkkkkkk..", "................",
};

// Yellow and white alternate like a chessboard, which looks pale yellow from a distance, a shade
// the palette does not have.
constexpr ToolbarRows kOpenImage{
    "................", "..........kkk...", ".........k...k.k", "..............kk",
    ".kkk.........kkk", "kYwYkkkkkkk.....", "kwYwYwYwYwk.....", "kYwYwYwYwYk.....",
    "kwYwYkkkkkkkkkk.", "kYwYkyyyyyyyyyk.", "kwYkyyyyyyyyyk..", "kYkyyyyyyyyyk...",
    "kkyyyyyyyyyk....", "kkkkkkkkkkk.....", "................",
};

constexpr ToolbarRows kSaveImage{
    "................", ".kkkkkkkkkkkkkk.", ".ktkwwwwwwwwktk.", ".ktkwwwwwwwwktk.",
    ".ktkwwwwwwwwktk.", ".ktkwwwwwwwwktk.", ".kttkkkkkkkkttk.", ".kttttttttttttk.",
    ".kttkkkkkkkkttk.", ".kttkssskkkkttk.", ".kttkssskkkkttk.", ".kttkssskkkkttk.",
    ".kttkkkkkkkkttk.", "..kkkkkkkkkkkkk.", "................",
};

// The same disk as kSaveImage, letter for letter, with blue in place of teal. A change to the
// shape of one belongs in the other too.
constexpr ToolbarRows kExportImage{
    "................", ".kkkkkkkkkkkkkk.", ".kBkwwwwwwwwkBk.", ".kBkwwwwwwwwkBk.",
    ".kBkwwwwwwwwkBk.", ".kBkwwwwwwwwkBk.", ".kBBkkkkkkkkBBk.", ".kBBBBBBBBBBBBk.",
    ".kBBkkkkkkkkBBk.", ".kBBkssskkkkBBk.", ".kBBkssskkkkBBk.", ".kBBkssskkkkBBk.",
    ".kBBkkkkkkkkBBk.", "..kkkkkkkkkkkkk.", "................",
};

constexpr ToolbarRows kCutImage{
    "................", "....k.....k.....", "....k.....k.....", "....kk...kk.....",
    ".....k...k......", ".....kk.kk......", "......kkk.......", ".......k........",
    "......RkR.......", "....RRR.RRR.....", "...R..R.R..R....", "...R..R.R..R....",
    "...R..R.R..R....", "....RR...RR.....", "................",
};

constexpr ToolbarRows kCopyImage{
    "................", "kkkkkk..........", "kwwwwkk.........", "kwwwwksk........",
    "kwwkkkkkkk......", "kwwkwwwwwkk.....", "kwwkwwwwwksk....", "kwwkwwwwwkkkk...",
    "kwwkwwwwwwwwk...", "kkkkwwwwwwwwk...", "...kwwwwwwwwk...", "...kwwwwwwwwk...",
    "...kwwwwwwwwk...", "...kkkkkkkkkk...", "................",
};

constexpr ToolbarRows kPasteImage{
    "................", "......kkkk......", "..kkkksYYskkkk..", ".kyyyykkkkyyyyk.",
    ".kyyyyyyyyyyyyk.", ".kyykkkkkkkkyyk.", ".kyykwwwwwwkyyk.", ".kyykwkkkkwkyyk.",
    ".kyykwwwwwwkyyk.", ".kyykwkkkkwkyyk.", ".kyykwwwwwwkyyk.", ".kyykwkkkwwkyyk.",
    ".kyykwwwwwwkyyk.", ".kkkkkkkkkkkkkk.", "................",
};

constexpr ToolbarRows kAboutImage{
    "................", ".....nnnnn......", "....nBBBBBn.....", "...nBBnnnBBn....",
    "...nBBn.nBBn....", "....nn.nBBn.....", ".......nBBn.....", "......nBBn......",
    "......nBBn......", ".......nn.......", "................", "......nBBn......",
    "......nBBn......", ".......nn.......", "................",
};

// The order is the strip order that kToolbar in MainFrameResources.cpp counts in: 3 is the export
// disk and 7 the question mark. Swapping two entries puts the wrong pictures on the buttons, and
// the range check there does not notice.
constexpr std::array<const ToolbarRows*, 8> kToolbarImages{
    &kNewImage, &kOpenImage, &kSaveImage,  &kExportImage,
    &kCutImage, &kCopyImage, &kPasteImage, &kAboutImage,
};

// A maze of walls and passages, entered at the top left and left at the bottom right.
constexpr std::array<std::string_view, 32> kApplicationIcon{
    "kwkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.", "kwwwkwwwwwkwwwkwwwwwwwkwwwwwkwk.",
    "kkkwkkkwkkkwkwkwkkkwkwkwkkkwkwk.", "kwkwkwwwkwwwkwwwkwkwkwwwkwwwwwk.",
    "kwkwkwkkkwkkkkkkkwkwkkkkkkkkkkk.", "kwwwkwwwkwkwwwwwwwkwwwwwwwwwwwk.",
    "kwkkkwkwkwkwkwkkkwkkkkkkkkkkkwk.", "kwkwwwkwwwkwkwwwkwkwwwwwwwkwkwk.",
    "kwkkkkkwkkkkkkkwkwkkkkkwkwkwkwk.", "kwwwwwkwwwwwwwkwkwwwwwwwkwwwkwk.",
    "kkkkkwkkkkkkkwkwkkkkkwkkkkkkkwk.", "kwwwkwkwwwkwwwkwwwkwwwkwwwwwwwk.",
    "kwkwkwkwkwkkkwkkkwkwkkkwkkkkkwk.", "kwkwkwkwkwwwkwwwkwkwwwkwwwwwkwk.",
    "kwkwkwkwkkkwkkkwkwkkkwkkkkkwkwk.", "kwkwwwkwwwkwkwwwwwkwwwwwkwwwkwk.",
    "kwkkkkkkkwkwkwkkkkkkkkkkkwkkkwk.", "kwkwwwwwkwkwkwkwwwwwkwwwkwkwkwk.",
    "kwkwkkkwkwkwkkkwkkkwkwkwkwkwkwk.", "kwwwkwkwkwkwwwkwkwkwwwkwwwkwkwk.",
    "kkkkkwkwkwkkkwkwkwkkkkkkkkkwkwk.", "kwwwkwwwkwwwkwwwkwwwkwwwwwwwkwk.",
    "kwkkkwkkkwkwkkkkkwkkkwkwkkkkkwk.", "kwkwwwkwwwkwwwkwwwwwkwkwwwwwwwk.",
    "kwkwkkkkkkkkkwkwkkkwkwkkkkkkkkk.", "kwwwkwwwwwwwwwkwwwkwkwwwwwkwwwk.",
    "kwkkkkkwkkkkkkkkkwkwkkkkkwkwkwk.", "kwwwwwwwkwwwwwkwwwkwkwwwkwwwkwk.",
    "kkkkkkkkkwkwkkkwkkkwkwkwkkkkkwk.", "kwwwwwwwwwkwwwwwwwkwwwkwwwwwwwk.",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkwk.", "................................",
};
// A maze on a white sheet whose top right corner is folded over, the fold in silver. Each row
// needs 32 letters, the clear margin included.
constexpr std::array<std::string_view, 32> kDocumentIcon{
    "................................", "...kkkkkkkkkkkkkkkkkkkk.........",
    "...kwwwwwwwwwwwwwwwwwwkk........", "...kwwwwwwwwwwwwwwwwwwksk.......",
    "...kwwwwwwwwwwwwwwwwwwkssk......", "...kwwwwwwwwwwwwwwwwwwksssk.....",
    "...kwwwwwwwwwwwwwwwwwwkssssk....", "...kwwwwwwwwwwwwwwwwwwkkkkkkk...",
    "...kwkwkkkkkkkkkkkkkkkkkkkwwk...", "...kwkwkwwwwwkwwwwwwwkwwwkwwk...",
    "...kwkwkwkkkwkkkwkkkwkwkwkwwk...", "...kwkwwwkwkwwwwwkwkwkwkwkwwk...",
    "...kwkkkkkwkkkkkkkwkwkkkwkwwk...", "...kwkwkwwwkwwwwwwwkwwwwwkwwk...",
    "...kwkwkwkwkwkkkkkwkkkkkwkwwk...", "...kwkwwwkwwwkwwwwwwwkwwwkwwk...",
    "...kwkwkkkkkkkwkkkkkwkwkkkwwk...", "...kwkwwwwwkwkwkwkwwwkwkwkwwk...",
    "...kwkkkkkwkwkwkwkwkkkwkwkwwk...", "...kwkwwwwwwwkwkwwwkwkwkwkwwk...",
    "...kwkwkkkkkkkwkwkkkwkwkwkwwk...", "...kwkwwwwwkwwwkwwwwwkwwwkwwk...",
    "...kwkkkkkwkwkkkwkkkkkkkwkwwk...", "...kwkwwwkwkwkwwwkwwwwwwwkwwk...",
    "...kwkwkwkwkwkkkwkwkkkkkkkwwk...", "...kwkwkwkwkwwwkwkwwwkwwwkwwk...",
    "...kwkwkwkwkkkwkkkkkwkkkwkwwk...", "...kwkwkwwwwwkwwwwwwwwwwwkwwk...",
    "...kwkkkkkkkkkkkkkkkkkkkwkwwk...", "...kwwwwwwwwwwwwwwwwwwwwwwwwk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...", "................................",
};

// These sizes must match the rows above, and also TOOLBAR_IMAGE_WIDTH and TOOLBAR_IMAGE_HEIGHT in
// MainFrameResources.h, which state them separately.
constexpr int kToolbarWidth = 16;
constexpr int kToolbarHeight = 15;
constexpr int kIconSize = 32;

}  // namespace

PictureResource ToolbarImage(int index) {
    // The test comes before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(kToolbarImages.size())) {
        return {0, 0, {}};
    }
    return {kToolbarWidth, kToolbarHeight, *kToolbarImages[static_cast<std::size_t>(index)]};
}

PictureResource IconPicture(unsigned id) {
    if (id == IDR_MAINFRAME) {
        return {kIconSize, kIconSize, kApplicationIcon};
    }
    if (id == IDR_DOCUMENT_ICON) {
        return {kIconSize, kIconSize, kDocumentIcon};
    }
    return {0, 0, {}};
}

std::uint32_t PaletteColour(char letter) {
    const auto* found =
        std::find_if(kPalette.begin(), kPalette.end(),
                     [letter](const PaletteEntry& e) { return e.letter == letter; });
    // The alpha byte keeps black apart from the background: "k" gives 0xFF000000 and "." gives 0.
    // Grey "d" gives 0xFF808080.
    return found == kPalette.end() ? 0U : 0xFF000000U | found->rgb;
}

std::vector<std::uint32_t> ToArgb32(const PictureResource& picture) {
    std::vector<std::uint32_t> pixels;
    // This only sets memory aside, 240 pixels for a toolbar image and 1024 for an icon. The number
    // of pixels returned comes from the letters in the rows.
    pixels.reserve(static_cast<std::size_t>(picture.width) *
                   static_cast<std::size_t>(picture.height));
    for (const std::string_view row : picture.rows) {
        for (const char letter : row) {
            // The pixel in column x of row y lands at y * width + x, provided the rows are full.
            // In kNewImage, the first "k" of row 1 is in column 3, so it is element 16 + 3 = 19.
            pixels.push_back(PaletteColour(letter));
        }
    }
    return pixels;
}

}  // namespace res
