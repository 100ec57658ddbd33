#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fw {

// An open file that an archive reads from or writes to. Failures raise FileException.
class File {
  public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File() = default;

    // Reads up to `count` bytes; returns how many were read, 0 at the end of the file.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    // Writes all `count` bytes or raises.
    virtual void Write(const void* buffer, std::size_t count) = 0;
    virtual std::uint64_t GetLength() const = 0;
    // The full path that messages name; empty for a file that has none.
    virtual const std::string& GetFilePath() const = 0;

    // Ends the use of the file; a file being written makes what was written its content
    // (or raises, and the caller aborts).
    virtual void Close() {}
    // Ends the use of the file after a failure, without committing anything; never raises.
    virtual void Abort() noexcept {}
};

}  // namespace fw
