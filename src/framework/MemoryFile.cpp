/*
 * Keeps a file's content in a byte vector, with one position that reads and writes share and that
 * starts at 0.
 */
#include "MemoryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "FileException.h"

namespace fw {

MemoryFile::MemoryFile(std::vector<std::uint8_t> bytes, std::string path)
    : m_bytes(std::move(bytes)), m_path(std::move(path)) {}

std::size_t MemoryFile::Read(void* buffer, std::size_t count) {
    const std::size_t available = m_bytes.size() - std::min(m_position, m_bytes.size());
    const std::size_t n = std::min(count, available);
    if (n > 0) {
        std::memcpy(buffer, m_bytes.data() + m_position, n);
    }
    m_position += n;
    return n;
}

void MemoryFile::Write(const void* buffer, std::size_t count) {
    ++m_writeCount;
    // Checked before anything changes, so a refused write leaves bytes and position alone, though
    // it is counted: at position 8 with capacity 10, 2 bytes fit and 3 raise.
    if (m_capacity && m_position + count > *m_capacity) {
        throw FileException(FileException::diskFull, ENOSPC, m_path);
    }
    if (m_position + count > m_bytes.size()) {
        m_bytes.resize(m_position + count);
    }
    if (count > 0) {
        std::memcpy(m_bytes.data() + m_position, buffer, count);
    }
    m_position += count;
}

}  // namespace fw
