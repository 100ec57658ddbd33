#include "ReplacingFile.h"

#include <fcntl.h>

#include <cerrno>
#include <random>
#include <utility>

#include "TemporaryName.h"

namespace fw {

void ReplacingFile::OpenTemporary(const std::string& folder) {
    // Unnamed, the file is gone with its descriptor: a crash leaves nothing behind. Where the
    // file system or kernel refuses such files, a named one takes its place.
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        m_unnamed = true;
        return;
    }
    OpenNamedTemporary(folder);
}

void ReplacingFile::OpenNamedTemporary(const std::string& folder) {
    std::random_device source;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string name = TemporaryName(folder, source);
        m_fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_tempPath = std::move(name);
            return;
        }
        if (errno == EACCES || errno == EPERM) {
            return;  // the folder takes no new file: the caller writes the target directly
        }
        if (errno != EEXIST) {
            Fail(errno);
        }
    }
    Fail(EEXIST);
}

}  // namespace fw
