#include "FileException.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <utility>

namespace fw {

namespace {

struct ErrnoCause {
    int osError;
    FileException::Cause cause;
};

// ENOENT is absent: it depends on whether the folder exists.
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
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return false;
    }
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    struct stat st {};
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
    // A file being read is "not found" even when its folder is gone; a file being created
    // can only be missing its folder.
    const bool folderMissing = !reading || FolderOfPathMissing(fileName);
    return FileException(CauseFromErrno(osError, folderMissing), osError, fileName);
}

const char* FileException::what() const noexcept {
    return "file exception";
}

}  // namespace fw
