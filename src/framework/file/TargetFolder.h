#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace fw {

// The folder that holds a file to be written, open, and the file's name in it, found as the
// kernel finds them: the folder part of the path is opened as given ("." and ".." after a
// symbolic link mean what the kernel makes of them), and with `followLink` a symbolic link
// at the end is followed through each link in turn, a relative one from the folder that
// holds it. Every step on the file then goes relative to the folder, so a file whose path
// works can be replaced whatever the length of the names made beside it.
class TargetFolder {
  public:
    TargetFolder() = default;
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;

    // Opens the folder of `path`; 0, or the errno value of the step that failed (EISDIR for
    // a path that ends in a folder, ELOOP for links that never end).
    int Open(const std::string& path, bool followLink);

    int Fd() const noexcept { return m_handle ? m_handle->fd : -1; }
    const std::string& Name() const noexcept { return m_name; }

    // Brings the folder's names to the disk. The content of its files is there already, so
    // a folder that cannot be opened for it or synced (some file systems refuse) is no
    // failure.
    void Sync() const noexcept;

  private:
    // One open folder, shared by every TargetFolder of it that is open at once: a program
    // that writes many files into one folder holds one descriptor for it, not one each.
    struct Handle {
        int fd;
        explicit Handle(int descriptor) : fd(descriptor) {}
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        ~Handle();
    };
    static std::shared_ptr<const Handle> Share(int fd);

    // Follows one symbolic link at Name(); false when Name() is no link.
    bool FollowLink(int& error);
    // Replaces the folder by `folder` (relative to the current one) and the name by `name`.
    int MoveTo(const std::string& folder, std::string name);

    int m_fd = -1;  // the folder while the path is followed
    std::shared_ptr<const Handle> m_handle;
    std::string m_name;
};

}  // namespace fw
