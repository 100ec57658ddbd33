#pragma once

#include <string>
#include <string_view>

// The pieces of text joined into one string, each appended in turn. Tests build names with it
// rather than with `"text" + std::string`: GCC 12 at -O3 inlines that operator's insert at the
// front into a memcpy that it then reports as overlapping (a false -Wrestrict).
template <typename... Pieces>
std::string Concat(const Pieces&... pieces) {
    std::string text;
    text.reserve((std::string_view(pieces).size() + ...));
    (text.append(std::string_view(pieces)), ...);
    return text;
}
