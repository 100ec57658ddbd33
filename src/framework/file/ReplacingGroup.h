#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ReplacingFile.h"
#include "framework/FileException.h"

namespace fw {

// The steps of many replacements taken together, for a program that writes many small files
// at once (the batch export): syncing costs far more than all else of a small file, so the
// files are synced together, then all are put in place, the replacing renames in one step of
// the rename helper. Each file's outcome is its own. The files are committed with their
// folders' syncs left to the caller (ReplacingFile::SyncFolder, once per folder).
class ReplacingGroup {
  public:
    using Results = std::vector<std::optional<FileException>>;

    // What the choice between one sync of a whole file system and a sync of each file
    // weighs, for the file system of one file.
    struct SyncFigures {
        // The file system's sync commits and flushes all it holds, as its files' own syncs
        // do (the local journalling and memory file systems), and it holds no write error
        // back for close to report.
        bool syncReachesTheDisk = false;
        // The data that waits for a disk, over the whole machine; nothing when unknown.
        std::optional<std::uint64_t> waitingBytes;
    };
    using FiguresOf = SyncFigures (*)(int fd);

    // The figures of the file system that holds the open file `fd`, read from the machine.
    static SyncFigures MachineFigures(int fd);
    // Whether `files` small files of ours on a file system with `figures` are synced for
    // less with one sync of the whole file system than one by one: where that sync reaches
    // the disk and little else waits for it, since it writes out what every program has
    // written there too.
    static bool SyncsWholeFileSystem(const SyncFigures& figures, std::size_t files);

    // ReplacingFile::SyncContent for each of `files`, for less than one sync each (the
    // choice above, with the machine's figures): one result per file, nothing once synced,
    // else its failure, after which the caller aborts it.
    static Results SyncContents(std::span<ReplacingFile* const> files);
    // SyncContents with the figures that `figures` gives for each file system.
    static Results SyncContentsWith(std::span<ReplacingFile* const> files, FiguresOf figures);

    // Commits `files` together, each as ReplacingFile::Commit with the folder sync deferred:
    // one result per file, nothing once it is in place, else its failure, after which the
    // caller aborts it.
    static Results CommitAll(std::span<ReplacingFile* const> files);

  private:
    // SyncContents for `files[members]`, which lie on one file system.
    static void SyncOnOneFileSystem(std::span<ReplacingFile* const> files,
                                    std::span<const std::size_t> members, FiguresOf figures,
                                    Results& results);
    // ReplacingFile::SyncContent for each of `files[which]`, setting each failure's result.
    static void SyncEach(std::span<ReplacingFile* const> files, std::span<const std::size_t> which,
                         Results& results);
    // Puts the unnamed files `files[replacing]` over their existing targets, all in one
    // step of the rename helper, setting each failure's result.
    static void ReplaceByUnnamedFiles(std::span<ReplacingFile* const> files,
                                      std::vector<std::size_t> replacing, Results& results);
};

}  // namespace fw
