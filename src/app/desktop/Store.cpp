/*
 * Compares a planned file with what is on disk and turns to ReplacingFile only when something has
 * to change, so a file that is up to date keeps its modification time.
 */
#include "Store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <system_error>

#include "FileText.h"
#include "framework/file/ReplacingFile.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

// Type and size are checked first, so a file of another length is not read at all.
bool HasContent(const fs::path& path, const std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uintmax_t>(st.st_size) != bytes.size()) {
        return false;
    }
    const std::optional<std::string> existing = RegularFileText(path);
    return existing && *existing == bytes;
}

}  // namespace

bool Store(const PlannedFile& file) {
    if (file.absent) {
        // False also when there was nothing to remove, so a repeated run reports no change.
        return ::unlink(file.path.c_str()) == 0;
    }
    struct stat st {};
    // lstat does not follow links: even a dangling link counts as existing and stays.
    if (file.keepExisting ? ::lstat(file.path.c_str(), &st) == 0
                          : HasContent(file.path, file.bytes)) {
        return false;
    }
    std::error_code ec;
    fs::create_directories(file.path.parent_path(), ec);
    // A file kept where one exists was just found not there; the commit does not replace one
    // that appeared meanwhile.
    using Existing = fw::ReplacingFile::Existing;
    fw::ReplacingFile out(file.path.string(),
                          file.keepExisting ? Existing::absent : Existing::replace);
    out.Write(file.bytes.data(), file.bytes.size());
    out.Commit();
    return true;
}

}  // namespace desktop
