#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> Entries() const;

  private:
    std::filesystem::path m_path;
};

// Makes folders inside `base`, one in another, until the innermost one's path is exactly
// `length` bytes long, and returns that path ("" when it cannot be made).
std::string MakeDeepFolder(const std::filesystem::path& base, std::size_t length);

std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);

// Runs `body` in a child process and returns its exit status (-1 if it did not exit).
// With `unprivileged`, a child of root first becomes the user "nobody", so that
// permission checks apply as they do for a user.
int RunInChild(const std::function<int()>& body, bool unprivileged);

// Whether RunInChild(..., true) gives a child to which permissions apply and that can
// write in `folder`; false with `reason` set when it cannot (root, but no way to become
// "nobody").
bool CanRunUnprivileged(const std::filesystem::path& folder, std::string& reason);

// Another holder of a file: its own open description of `path` under an advisory lock
// (flock `operation`: LOCK_SH or LOCK_EX), kept for the lifetime of the object.
class HeldLock {
  public:
    HeldLock(const std::string& path, int operation);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

  private:
    int m_fd;
};

}  // namespace testsupport
