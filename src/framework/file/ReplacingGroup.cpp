#include "ReplacingGroup.h"

#include <fcntl.h>
#include <sys/statfs.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <random>
#include <string>
#include <utility>

#include "TemporaryName.h"
#include "UnkillableRenames.h"

namespace fw {

ReplacingGroup::SyncFigures ReplacingGroup::MachineFigures(int fd) {
    // The local journalling and memory file systems: their sync commits and flushes all.
    // Network and FUSE file systems may only write their pages back without asking the
    // server to keep them.
    static constexpr std::array<decltype(statfs::f_type), 5> kTypes = {
        0xEF53,      // ext2, ext3, ext4
        0x58465342,  // XFS
        0x9123683E,  // Btrfs
        0xF2F52010,  // F2FS
        0x01021994,  // tmpfs: nothing to bring to a disk
    };
    SyncFigures figures;
    struct statfs fs {};
    figures.syncReachesTheDisk = ::fstatfs(fd, &fs) == 0 &&
                                 std::find(kTypes.begin(), kTypes.end(), fs.f_type) != kTypes.end();
    // Counted over all file systems, which errs on the side of syncing the files one by one.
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
    if (found == 2) {
        figures.waitingBytes = waiting;
    }
    return figures;
}

bool ReplacingGroup::SyncsWholeFileSystem(const SyncFigures& figures, std::size_t files) {
    // About what one file's own sync costs, as data written in the same time.
    constexpr std::uint64_t kBytesPerFile = std::uint64_t{32} * 1024;
    constexpr std::uint64_t kPageBytes = 4096;
    return figures.syncReachesTheDisk && figures.waitingBytes &&
           *figures.waitingBytes <= files * (kPageBytes + kBytesPerFile);
}

ReplacingGroup::Results ReplacingGroup::SyncContents(std::span<ReplacingFile* const> files) {
    return SyncContentsWith(files, MachineFigures);
}

ReplacingGroup::Results ReplacingGroup::SyncContentsWith(std::span<ReplacingFile* const> files,
                                                         FiguresOf figures) {
    Results results(files.size());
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
        SyncOnOneFileSystem(files, entry.second, figures, results);
    }
    return results;
}

void ReplacingGroup::SyncOnOneFileSystem(std::span<ReplacingFile* const> files,
                                         std::span<const std::size_t> members, FiguresOf figures,
                                         Results& results) {
    // The first file opened watches for write errors since before any of the others was
    // written; an error anywhere on the file system (another program's too) makes each
    // file answer for itself.
    const int first = files[members.front()]->m_fd;
    const SyncFigures found = figures(first);
    for (const std::size_t n : members) {
        files[n]->m_closeReportsNothing = found.syncReachesTheDisk;
    }
    if (SyncsWholeFileSystem(found, members.size()) && ::syncfs(first) == 0) {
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

void ReplacingGroup::SyncEach(std::span<ReplacingFile* const> files,
                              std::span<const std::size_t> which, Results& results) {
    for (const std::size_t n : which) {
        try {
            files[n]->SyncContent();
        } catch (const FileException& failure) {
            results[n] = failure;
        }
    }
}

ReplacingGroup::Results ReplacingGroup::CommitAll(std::span<ReplacingFile* const> files) {
    Results results(files.size());
    std::vector<std::size_t> replacing;
    for (std::size_t n = 0; n < files.size(); ++n) {
        try {
            if (files[n]->BeginCommit()) {
                replacing.push_back(n);
            } else {
                files[n]->EndCommit();
            }
        } catch (const FileException& failure) {
            results[n] = failure;
        }
    }
    ReplaceByUnnamedFiles(files, std::move(replacing), results);
    return results;
}

void ReplacingGroup::ReplaceByUnnamedFiles(std::span<ReplacingFile* const> files,
                                           std::vector<std::size_t> replacing, Results& results) {
    std::random_device source;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && !replacing.empty(); ++attempt) {
        std::vector<UnkillableRename> steps;
        steps.reserve(replacing.size());
        for (const std::size_t n : replacing) {
            steps.push_back(files[n]->RenameStep(source));
        }
        RunUnkillableRenames(steps);
        std::vector<std::size_t> nameTaken;  // by another file: tried again under a new one
        for (std::size_t i = 0; i < steps.size(); ++i) {
            std::optional<FileException> failure;
            if (files[replacing[i]]->TakeRename(steps[i], failure)) {
                results[replacing[i]] = std::move(failure);
            } else {
                nameTaken.push_back(replacing[i]);
            }
        }
        replacing = std::move(nameTaken);
    }
    for (const std::size_t n : replacing) {
        results[n] = FileException::FromErrno(EEXIST, files[n]->m_path, false);
    }
}

}  // namespace fw
