#include "Archive.h"

#include "ArchiveException.h"

namespace fw {

Archive::Archive(File& file, Mode mode) : m_file(file), m_mode(mode) {}

void Archive::RequireOpen() const {
    if (m_closed) {
        throw ArchiveException(ArchiveException::genericException, m_file.GetFilePath());
    }
}

void Archive::WriteByte(std::uint8_t byte) {
    RequireOpen();
    if (!IsStoring()) {
        throw ArchiveException(ArchiveException::readOnly, m_file.GetFilePath());
    }
    if (m_used == m_buffer.size()) {
        WriteBuffer();
    }
    m_buffer[m_used++] = byte;
}

std::uint8_t Archive::ReadByte() {
    RequireOpen();
    if (!IsLoading()) {
        throw ArchiveException(ArchiveException::writeOnly, m_file.GetFilePath());
    }
    if (m_consumed == m_used) {
        m_used = m_file.Read(m_buffer.data(), m_buffer.size());
        m_consumed = 0;
        if (m_used == 0) {
            throw ArchiveException(ArchiveException::endOfFile, m_file.GetFilePath());
        }
    }
    return m_buffer[m_consumed++];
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
    m_closed = true;
    if (IsStoring() && m_used > 0) {
        WriteBuffer();
    }
}

void Archive::Abort() noexcept {
    m_closed = true;
    m_used = 0;
}

}  // namespace fw
