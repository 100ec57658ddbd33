/*
 * Keeps cause and file name as data; what() returns the same text for every cause.
 */
#include "ArchiveException.h"

#include <utility>

namespace fw {

ArchiveException::ArchiveException(Cause cause, std::string fileName)
    : m_cause(cause), m_fileName(std::move(fileName)) {}

const char* ArchiveException::what() const noexcept {
    return "archive exception";
}

}  // namespace fw
