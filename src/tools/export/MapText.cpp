#include "MapText.h"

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
