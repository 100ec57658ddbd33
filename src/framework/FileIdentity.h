#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fw {

// One state of a file on disk, told from another without reading it: which file it is
// (device and inode) and its size and time of last modification to the nanosecond. A file
// renamed over the path is another inode; a rewrite in place moves the modification time.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity&) const = default;

    // The state of the file that `path` leads to (symbolic links followed); nothing when
    // there is no file there or it cannot be looked at.
    static std::optional<FileIdentity> Of(const std::string& path);
};

}  // namespace fw
