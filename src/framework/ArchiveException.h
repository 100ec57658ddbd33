#pragma once

#include <string>

#include "Exception.h"

namespace fw {

// A failure of the archive itself rather than of the file beneath it.
class ArchiveException : public Exception {
  public:
    enum Cause : int {
        none = 0,
        genericException = 1,
        readOnly = 2,   // a write to an archive that loads
        endOfFile = 3,  // a read past the last byte of the file
        writeOnly = 4,  // a read from an archive that stores
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };

    ArchiveException(Cause cause, std::string fileName);

    Cause GetCause() const noexcept { return m_cause; }
    const std::string& GetFileName() const noexcept { return m_fileName; }

    const char* what() const noexcept override;

  private:
    Cause m_cause;
    std::string m_fileName;
};

}  // namespace fw
