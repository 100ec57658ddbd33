/*
 * Turns a file failure into message text, using its cause as an offset from the first string id:
 * diskFull (13) loads AFX_IDP_FILE_NONE + 13.
 */
#include "FileErrorMessage.h"

#include "FileException.h"
#include "ResourceStrings.h"
#include "StandardIds.h"

namespace fw {

std::string FileErrorMessage(const FileException& failure, const std::string& path) {
    const std::string& name = failure.GetFileName().empty() ? path : failure.GetFileName();
    const auto cause = static_cast<unsigned>(failure.GetCause());
    return FormatString1(LoadString(AFX_IDP_FILE_NONE + cause), name);
}

}  // namespace fw
