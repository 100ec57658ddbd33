#pragma once

#include <cstddef>
#include <vector>

namespace testsupport {

// The bytes of a map file: the cells at `setCells` (index row * 30 + column) set, the rest
// clear, `size` bytes long (a whole map is 900; shorter files are cut, longer ones padded).
inline std::vector<unsigned char> MapBytes(const std::vector<std::size_t>& setCells,
                                           std::size_t size = 900) {
    std::vector<unsigned char> bytes(size, 0);
    for (const std::size_t cell : setCells) {
        if (cell < size) {
            bytes[cell] = 1;
        }
    }
    return bytes;
}

}  // namespace testsupport
