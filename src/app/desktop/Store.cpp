#include "Store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <system_error>

#include "FileText.h"
#include "framework/FileDescriptor.h"
#include "framework/ReplacingFile.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

bool HasContent(const fs::path& path, const std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) != bytes.size()) {
        return false;
    }
    const std::optional<std::string> existing = RegularFileText(path);
    return existing && *existing == bytes;
}

// Creates `path` with `bytes` unless something is there already; a file that could not be
// written whole goes again.
bool CreateNewFile(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        return false;
    }
    const bool written = fw::WriteRetrying(fd, bytes.data(), bytes.size()) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
    }
    return written;
}

}  // namespace

bool Store(const PlannedFile& file) {
    if (file.absent) {
        return ::unlink(file.path.c_str()) == 0;
    }
    struct stat st {};
    if (file.keepExisting ? ::lstat(file.path.c_str(), &st) == 0
                          : HasContent(file.path, file.bytes)) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(file.path.parent_path(), ec);
    if (file.keepExisting) {
        return CreateNewFile(file.path, file.bytes);
    }
    fw::ReplacingFile out(file.path.string());
    out.Write(file.bytes.data(), file.bytes.size());
    out.Commit();
    return true;
}

}  // namespace desktop
