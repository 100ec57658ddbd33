#pragma once

#include <string>

#include "Exception.h"

namespace fw {

// A failure of the file system while opening, reading, writing or replacing a file.
class FileException : public Exception {
  public:
    // The causes, numbered as the messages that report them (message id = 61856 + cause).
    enum Cause : int {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    // `osError` is the system's error code (errno), 0 when the system reported none;
    // `fileName` the full path of the file concerned, possibly empty.
    FileException(Cause cause, int osError, std::string fileName);

    // Builds the exception for an errno value. `reading` tells a missing file (file not
    // found) from a missing folder on the way to a file that is being created (bad path).
    static FileException FromErrno(int osError, const std::string& fileName, bool reading);

    // The cause for an errno value; `folderMissing` decides ENOENT.
    static Cause CauseFromErrno(int osError, bool folderMissing);

    Cause GetCause() const noexcept { return m_cause; }
    int GetOsError() const noexcept { return m_osError; }
    const std::string& GetFileName() const noexcept { return m_fileName; }

    const char* what() const noexcept override;

  private:
    Cause m_cause;
    int m_osError;
    std::string m_fileName;
};

}  // namespace fw
