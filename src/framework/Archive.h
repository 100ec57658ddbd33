#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "File.h"

namespace fw {

// A byte stream over an open file, in one direction for its whole life, buffered in blocks
// of kBufferSize bytes. An archive that is destroyed without Close writes nothing more, so
// one abandoned after a failure leaves the file as far as it had got.
class Archive {
  public:
    enum class Mode { store, load };
    static constexpr std::size_t kBufferSize = 4096;

    Archive(File& file, Mode mode);
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool IsStoring() const noexcept { return m_mode == Mode::store; }
    bool IsLoading() const noexcept { return m_mode == Mode::load; }

    // Raises ArchiveException(readOnly) on a loading archive; file failures raise
    // FileException when the buffer goes out.
    void WriteByte(std::uint8_t byte);
    // Raises ArchiveException(endOfFile) when the file has no byte left and
    // ArchiveException(writeOnly) on a storing archive.
    std::uint8_t ReadByte();
    // WriteByte for each of the `count` bytes, in one step.
    void Write(const void* buffer, std::size_t count);
    // Reads up to `count` bytes into `buffer` and returns how many it read: fewer only where
    // the file ends. Raises ArchiveException(writeOnly) on a storing archive.
    std::size_t Read(void* buffer, std::size_t count);
    // Raises ArchiveException(endOfFile), naming the file.
    [[noreturn]] void ThrowEndOfFile() const;

    // Writes the buffer out (storing) and ends the archive; raises what the file raises.
    void Close();
    // Ends the archive and writes nothing more.
    void Abort() noexcept;

  private:
    void RequireOpen() const;
    // RequireOpen, then ArchiveException(readOnly) on a loading archive.
    void RequireStoring() const;
    // RequireOpen, then ArchiveException(writeOnly) on a storing archive.
    void RequireLoading() const;
    // Reads the next block once the buffer is all handed out: false at the end of the file.
    bool FillBuffer();
    void WriteBuffer();

    File& m_file;
    Mode m_mode;
    bool m_closed = false;
    std::array<std::uint8_t, kBufferSize> m_buffer{};
    std::size_t m_used = 0;      // bytes in the buffer: waiting to be written, or read in
    std::size_t m_consumed = 0;  // loading: bytes of the buffer already handed out
};

}  // namespace fw
