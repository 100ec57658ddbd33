#include "ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <utility>

namespace fw {

namespace {

// Whether syncing the whole file system that holds `fd` makes the file as durable as its
// own sync does: on the local journalling and memory file systems it commits and flushes
// everything. Network and FUSE file systems may only write their pages back without
// asking the server to keep them. None of these local ones holds a write error back for
// close() to report, either.
bool SyncReachesTheDisk(int fd) {
    static constexpr std::array<decltype(statfs::f_type), 5> kTypes = {
        0xEF53,      // ext2, ext3, ext4
        0x58465342,  // XFS
        0x9123683E,  // Btrfs
        0xF2F52010,  // F2FS
        0x01021994,  // tmpfs: nothing to bring to a disk
    };
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 &&
           std::find(kTypes.begin(), kTypes.end(), fs.f_type) != kTypes.end();
}

// Whether the data that waits for a disk, beyond what `files` small files of ours hold, is
// little enough for a sync of a whole file system to cost less than syncing the files one
// by one. That sync writes out what every program has written there too, and a program
// writing much would make it take seconds. Counted over all file systems, which errs on
// the side of syncing the files one by one.
bool LittleElseWaits(std::size_t files) {
    // About what one file's own sync costs, as data written in the same time.
    constexpr std::uint64_t kBytesPerFile = std::uint64_t{32} * 1024;
    constexpr std::uint64_t kPageBytes = 4096;
    std::ifstream info("/proc/meminfo");
    std::uint64_t waiting = 0;
    int found = 0;
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (found < 2 && info >> key >> kilobytes >> unit) {
        if (key == "Dirty:" || key == "Writeback:") {
            waiting += kilobytes * 1024;
            ++found;
        }
    }
    const std::uint64_t ours = files * kPageBytes;
    return found == 2 && waiting <= ours + files * kBytesPerFile;
}

}  // namespace

void ReplacingFile::SyncContent() {
    if (IsWritingDirectly()) {
        WriteDirectly();
    }
    if (::fdatasync(m_fd) != 0) {
        Fail(errno);
    }
    m_contentSynced = true;
}

std::vector<std::optional<FileException>> ReplacingFile::SyncContents(
    std::span<ReplacingFile* const> files) {
    std::vector<std::optional<FileException>> results(files.size());
    // The files still to sync, by the file system that holds them.
    std::vector<std::pair<dev_t, std::vector<std::size_t>>> systems;
    for (std::size_t n = 0; n < files.size(); ++n) {
        const ReplacingFile& file = *files[n];
        dev_t device = 0;
        ino_t inode = 0;
        if (file.m_contentSynced) {
            continue;
        }
        if (file.IsWritingDirectly() || !file.GetIdentity(device, inode)) {
            SyncEach(files, std::span(&n, 1), results);
            continue;
        }
        auto system = std::find_if(systems.begin(), systems.end(),
                                   [&](const auto& entry) { return entry.first == device; });
        if (system == systems.end()) {
            system = systems.insert(systems.end(), {device, {}});
        }
        system->second.push_back(n);
    }
    for (const auto& entry : systems) {
        SyncOnOneFileSystem(files, entry.second, results);
    }
    return results;
}

void ReplacingFile::SyncOnOneFileSystem(std::span<ReplacingFile* const> files,
                                        std::span<const std::size_t> members,
                                        std::vector<std::optional<FileException>>& results) {
    // The first file opened watches for write errors since before any of the others was
    // written; an error anywhere on the file system (another program's too) makes each
    // file answer for itself.
    const int first = files[members.front()]->m_fd;
    const bool local = SyncReachesTheDisk(first);
    for (const std::size_t n : members) {
        files[n]->m_closeReportsNothing = local;
    }
    if (local && LittleElseWaits(members.size()) && ::syncfs(first) == 0) {
        for (const std::size_t n : members) {
            files[n]->m_contentSynced = true;
        }
        return;
    }
    for (const std::size_t n : members) {
        ::sync_file_range(files[n]->m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    SyncEach(files, members, results);
}

void ReplacingFile::SyncEach(std::span<ReplacingFile* const> files,
                             std::span<const std::size_t> which,
                             std::vector<std::optional<FileException>>& results) {
    for (const std::size_t n : which) {
        try {
            files[n]->SyncContent();
        } catch (const FileException& failure) {
            results[n] = failure;
        }
    }
}

}  // namespace fw
