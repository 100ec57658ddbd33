#include "FileErrorMessage.h"

#include "FileException.h"
#include "StandardIds.h"
#include "res/StringTable.h"

namespace fw {

std::string FileErrorMessage(const FileException& failure, const std::string& path) {
    const std::string& name = failure.GetFileName().empty() ? path : failure.GetFileName();
    const auto cause = static_cast<unsigned>(failure.GetCause());
    return res::FormatString1(res::LoadString(AFX_IDP_FILE_NONE + cause), name);
}

}  // namespace fw
