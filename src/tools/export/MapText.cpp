#include "MapText.h"

#include "ExportText.h"
#include "tools/MapLoading.h"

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
            load.size ? LoadExportText(ExportText::byteCount, std::to_string(size)) : std::string();
        return LoadExportText(ExportText::notLoadedLine, load.message + length) + "\n";
    }
    std::string text = FormatMapText(*load.cells);
    if (size > MAP_CELLS) {
        text += LoadExportText(ExportText::extraBytes, std::to_string(size - MAP_CELLS)) + "\n";
    }
    return text;
}
