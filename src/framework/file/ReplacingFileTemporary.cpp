#include "ReplacingFile.h"

#include <fcntl.h>

#include <cerrno>
#include <random>
#include <utility>

#include "TemporaryName.h"

namespace fw {

void ReplacingFile::OpenTemporary() {
    // Unnamed, the file is gone with its descriptor: a crash leaves nothing behind. Where the
    // file system or kernel refuses such files, a named one takes its place.
    m_fd = ::openat(m_folder.Fd(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        m_storing = Storing::unnamed;
        return;
    }
    OpenNamedTemporary();
}

void ReplacingFile::OpenNamedTemporary() {
    std::random_device source;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string name = TemporaryName(source);
        m_fd = ::openat(m_folder.Fd(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_tempName = std::move(name);
            m_storing = Storing::named;
            return;
        }
        if (errno == EACCES || errno == EPERM) {
            // The folder takes no new file: the target is written in place.
            m_storing = Storing::inPlace;
            return;
        }
        if (errno != EEXIST) {
            Fail(errno);
        }
    }
    Fail(EEXIST);
}

}  // namespace fw
