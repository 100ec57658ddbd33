#include "MapText.h"

#include <string_view>

#include "tools/MapLoading.h"
#include "tools/ToolText.h"

namespace {

// %1: how many bytes a map file holds after its cells.
constexpr std::string_view kExtraBytes = "900 バイトの後に %1 バイト (エディターは読みません)";
// %1: why the map did not load, in the text form for git.
constexpr std::string_view kNotLoadedLine = "エディターで開けないマップです: %1";
// %1: a file's length in bytes.
constexpr std::string_view kByteCount = " (%1 バイト)";

}  // namespace

std::string FormatMapText(const CellMap& cells) {
    std::string text;
    text.reserve(static_cast<std::size_t>(MAP_SIZE) * (MAP_SIZE + 4));
    for (int row = 0; row < MAP_SIZE; ++row) {
        text += static_cast<char>('0' + row / 10);
        text += static_cast<char>('0' + row % 10);
        text += ' ';
        for (int col = 0; col < MAP_SIZE; ++col) {
            text += cells[CellIndex(col, row)] ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

std::string FormatLoadedMapText(const MapLoad& load) {
    const std::uint64_t size = load.size.value_or(0);
    if (!load.cells) {
        const std::string length =
            load.size ? FormatToolText(kByteCount, std::to_string(size)) : std::string();
        return FormatToolText(kNotLoadedLine, load.message + length) + "\n";
    }
    std::string text = FormatMapText(*load.cells);
    if (size > MAP_CELLS) {
        text += FormatToolText(kExtraBytes, std::to_string(size - MAP_CELLS)) + "\n";
    }
    return text;
}
