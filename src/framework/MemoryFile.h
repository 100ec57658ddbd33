#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "File.h"

namespace fw {

// A file held in memory: the stand-in for a disk file in tests, benchmarks and fuzzing.
// An optional capacity makes writes beyond it fail as a full disk would.
class MemoryFile : public File {
  public:
    explicit MemoryFile(std::vector<std::uint8_t> bytes = {}, std::string path = {});

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetLength() const override { return m_bytes.size(); }
    const std::string& GetFilePath() const override { return m_path; }

    // Writes that would grow the file past `capacity` bytes raise a disk-full FileException.
    void SetCapacity(std::size_t capacity) { m_capacity = capacity; }
    const std::vector<std::uint8_t>& GetBytes() const noexcept { return m_bytes; }
    // How many Write calls reached the file; the archive's buffering shows here.
    int GetWriteCount() const noexcept { return m_writeCount; }

  private:
    std::vector<std::uint8_t> m_bytes;
    std::string m_path;
    std::size_t m_position = 0;
    std::optional<std::size_t> m_capacity;
    int m_writeCount = 0;
};

}  // namespace fw
