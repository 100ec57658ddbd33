#include "PathName.h"

#include <filesystem>
#include <system_error>

namespace fw {

std::optional<std::string> MakeAbsolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error || absolute.empty()) {
        return std::nullopt;
    }
    return absolute.lexically_normal().string();
}

}  // namespace fw
