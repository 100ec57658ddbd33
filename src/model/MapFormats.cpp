#include "MapFormats.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kOpenTag = "<map>";
constexpr std::string_view kCloseTag = "</map>";
// The tags, the digits, the commas between them and the line end.
constexpr std::size_t kXmlLength =
    kOpenTag.size() + std::size_t{2} * MAP_CELLS - 1 + kCloseTag.size() + 1;

// The export of a clear map: every digit "0", each at kOpenTag.size() + 2 * its index.
std::string ClearMapXml() {
    std::string text;
    text.reserve(kXmlLength);
    text += kOpenTag;
    text += '0';
    for (int n = 1; n < MAP_CELLS; ++n) {
        text += ",0";
    }
    text += kCloseTag;
    text += '\n';
    return text;
}

}  // namespace

MapFileBytes EncodeMapFile(const CellMap& cells) {
    MapFileBytes bytes{};
    std::transform(cells.begin(), cells.end(), bytes.begin(),
                   [](bool cell) -> std::uint8_t { return cell ? 1 : 0; });
    return bytes;
}

void DecodeMapFile(std::span<const std::uint8_t> bytes, CellMap& cells) {
    const std::size_t count = std::min(bytes.size(), cells.size());
    std::transform(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count), cells.begin(),
                   [](std::uint8_t byte) { return byte != 0; });
}

std::string FormatMapXml(const CellMap& cells) {
    static const std::string kClear = ClearMapXml();
    std::string text = kClear;
    char* digit = text.data() + kOpenTag.size();
    // Without a branch: the cells of a map follow no pattern a branch could predict.
    for (const bool cell : cells) {
        *digit = static_cast<char>('0' + static_cast<int>(cell));
        digit += 2;
    }
    return text;
}
