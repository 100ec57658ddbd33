#include "FileException.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <utility>

#include "PathName.h"

namespace fw {

namespace {

struct ErrnoCause {
    int osError;
    FileException::Cause cause;
};

// ENOENT is absent: it depends on whether the folder exists. EWOULDBLOCK is what a
// non-blocking advisory lock meets when another holder keeps a conflicting lock.
constexpr std::array kErrnoCauses{
    ErrnoCause{ENOTDIR, FileException::badPath},
    ErrnoCause{ENAMETOOLONG, FileException::badPath},
    ErrnoCause{ELOOP, FileException::badPath},
    ErrnoCause{EMFILE, FileException::tooManyOpenFiles},
    ErrnoCause{ENFILE, FileException::tooManyOpenFiles},
    ErrnoCause{EACCES, FileException::accessDenied},
    ErrnoCause{EPERM, FileException::accessDenied},
    ErrnoCause{EROFS, FileException::accessDenied},
    ErrnoCause{EISDIR, FileException::accessDenied},
    ErrnoCause{ENOSPC, FileException::diskFull},
    ErrnoCause{EDQUOT, FileException::diskFull},
    ErrnoCause{EFBIG, FileException::diskFull},
    ErrnoCause{EIO, FileException::hardIO},
    ErrnoCause{EWOULDBLOCK, FileException::sharingViolation},
    ErrnoCause{ESPIPE, FileException::badSeek},
};

bool FolderOfPathMissing(const std::string& path) {
    struct stat st {};
    const std::string folder = FolderOf(path);
    return ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

}  // namespace

FileException::FileException(Cause cause, int osError, std::string fileName)
    : m_cause(cause), m_osError(osError), m_fileName(std::move(fileName)) {}

FileException::Cause FileException::CauseFromErrno(int osError, bool folderMissing) {
    if (osError == 0) {
        return none;
    }
    if (osError == ENOENT) {
        return folderMissing ? badPath : fileNotFound;
    }
    for (const auto& entry : kErrnoCauses) {
        if (entry.osError == osError) {
            return entry.cause;
        }
    }
    return genericException;
}

FileException FileException::FromErrno(int osError, const std::string& fileName, bool reading) {
    // A file being read is missing itself unless its folder is gone too; a file being
    // written is created when absent, so only its folder can be missing.
    const bool folderMissing = !reading || FolderOfPathMissing(fileName);
    return FileException(CauseFromErrno(osError, folderMissing), osError, fileName);
}

const char* FileException::what() const noexcept {
    return "file exception";
}

}  // namespace fw
