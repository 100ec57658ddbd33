/*
 * Captures a file's state with a single stat call, for later comparison.
 */
#include "FileIdentity.h"

#include <sys/stat.h>

namespace fw {

std::optional<FileIdentity> FileIdentity::Of(const std::string& path) {
    struct stat st {};
    // Any stat failure ends here, including a dangling link or an unsearchable folder.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return FileIdentity{
        static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
        static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
        static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace fw
