/*
 * Moves bytes between callers and a File through one block buffer that serves either direction.
 * When storing, m_used counts the bytes waiting to go out; when loading, it counts those read in,
 * and m_consumed follows it up to the next refill. Storing must end with Close, or the last
 * partial block never reaches the file.
 */
#include "Archive.h"

#include <algorithm>
#include <cstring>

#include "ArchiveException.h"

namespace fw {

Archive::Archive(File& file, Mode mode) : m_file(file), m_mode(mode) {}

void Archive::RequireOpen() const {
    if (m_closed) {
        throw ArchiveException(ArchiveException::genericException, m_file.GetFilePath());
    }
}

// The open check comes first, so a closed archive raises genericException whatever its direction.
void Archive::RequireStoring() const {
    RequireOpen();
    if (!IsStoring()) {
        throw ArchiveException(ArchiveException::readOnly, m_file.GetFilePath());
    }
}

void Archive::RequireLoading() const {
    RequireOpen();
    if (!IsLoading()) {
        throw ArchiveException(ArchiveException::writeOnly, m_file.GetFilePath());
    }
}

void Archive::WriteByte(std::uint8_t byte) {
    RequireStoring();
    // A full buffer goes out only when another byte arrives: byte 4096 still waits, byte 4097
    // triggers the write.
    if (m_used == m_buffer.size()) {
        WriteBuffer();
    }
    m_buffer[m_used++] = byte;
}

std::uint8_t Archive::ReadByte() {
    RequireLoading();
    if (!FillBuffer()) {
        ThrowEndOfFile();
    }
    return m_buffer[m_consumed++];
}

void Archive::Write(const void* buffer, std::size_t count) {
    RequireStoring();
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    while (count > 0) {
        if (m_used == m_buffer.size()) {
            WriteBuffer();
        }
        // With 4000 bytes waiting, a write of 5000 is split into parts of 96, 4096 and 808, the
        // last of which stays in the buffer.
        const std::size_t part = std::min(count, m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, bytes, part);
        m_used += part;
        bytes += part;
        count -= part;
    }
}

std::size_t Archive::Read(void* buffer, std::size_t count) {
    RequireLoading();
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count && FillBuffer()) {
        const std::size_t part = std::min(count - done, m_used - m_consumed);
        std::memcpy(bytes + done, m_buffer.data() + m_consumed, part);
        m_consumed += part;
        done += part;
    }
    return done;
}

void Archive::ThrowEndOfFile() const {
    throw ArchiveException(ArchiveException::endOfFile, m_file.GetFilePath());
}

// At the end of the file both counters are 0, so a further call asks the file again.
bool Archive::FillBuffer() {
    if (m_consumed == m_used) {
        m_used = m_file.Read(m_buffer.data(), m_buffer.size());
        m_consumed = 0;
    }
    return m_consumed < m_used;
}

void Archive::WriteBuffer() {
    // The buffer counts as gone even when the write fails, so that a second attempt
    // (Close after a failed WriteByte) cannot write the same bytes twice.
    const std::size_t count = m_used;
    m_used = 0;
    m_file.Write(m_buffer.data(), count);
}

void Archive::Close() {
    RequireOpen();
    // Set before the write, so the archive is closed even if that raises; a second Close then
    // raises genericException.
    m_closed = true;
    if (IsStoring() && m_used > 0) {
        WriteBuffer();
    }
}

// Does not require an open archive, so it may also follow Close.
void Archive::Abort() noexcept {
    m_closed = true;
    m_used = 0;
}

}  // namespace fw
