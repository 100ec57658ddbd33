#pragma once

#include <cstdint>
#include <string>

#include "framework/File.h"

namespace fw {

// A regular file opened for reading, shared with other readers only: it holds a shared
// advisory lock (flock) until it is closed, so a writer that holds or asks for the
// exclusive lock meets a sharing violation. Folders, FIFOs, sockets and devices are
// refused at once, without waiting for a peer (the file is opened without blocking and its
// type checked before any read). Every failure raises FileException naming the path.
class ReadingFile : public File {
  public:
    explicit ReadingFile(std::string path);
    ~ReadingFile() override;

    std::size_t Read(void* buffer, std::size_t count) override;
    // Raises access denied: the file is open for reading only.
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetLength() const override;
    const std::string& GetFilePath() const override { return m_path; }

    void Close() override;
    void Abort() noexcept override;

  private:
    [[noreturn]] void Fail(int osError) const;

    std::string m_path;
    int m_fd = -1;
};

}  // namespace fw
