#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "WrittenFiles.h"
#include "framework/FileException.h"
#include "framework/file/ReplacingFile.h"

// The output file of `input`: its file name with the extension replaced by ".xml" (".xml"
// added when it has none), in `folder` when given, else beside the input.
std::string OutputPathFor(const std::string& input, const std::optional<std::string>& folder);

// Why `folder` cannot take the outputs (missing, or not a folder), naming its full path as
// the file-error texts do; nothing when it can.
std::optional<std::string> OutputFolderFailure(const std::string& folder);

// The exports of one call. Each loads its input as the editor opens a map and writes what
// the editor's export writes, with the same atomic replacing write.
//
// Syncing costs far more than all else of one small file, so the exports go in chunks:
// every output of a chunk is written to its unnamed temporary file, then all are synced
// together (one sync of the file system where that is as sure), then all are put in place,
// then each folder they went to is synced once. Every file still reaches the disk before
// it takes its name, and nothing is reported written before its name is on the disk too.
//
// Which outputs a round writes is settled one input at a time, in order; the reading of
// the inputs and the writing of their temporary files, the bulk of the work, then go on in
// a few threads at once (kMostWorkers at most, one for every kInputsPerWorker inputs, no
// more than the processors the program may use). The renames stay in order, one thread.
class BatchExport {
  public:
    static constexpr std::size_t kMostWorkers = 4;
    static constexpr std::size_t kInputsPerWorker = 32;

    // The most inputs of a chunk: each sync of a chunk costs about as much as writing a few
    // hundred files, and this many keep a request to stop, and the progress, waiting
    // about a second at most.
    static constexpr std::size_t kLargestChunk = 8192;

    // The inputs that one ExportChunk call should take at most under a limit of `openFiles`
    // descriptors: each output waiting for its rename holds up to two.
    static std::size_t ChunkSizeFor(std::uint64_t openFiles);
    // Raises the soft limit of open files as far as the largest chunk needs and the hard
    // limit allows, and returns the chunk size that the limit then in force allows.
    static std::size_t AllowLargestChunk();

    // `force`: an output that exists is replaced; otherwise it is kept and reported.
    BatchExport(std::optional<std::string> outputFolder, bool force);

    // Exports `inputs` together. One result per input, in their order: the failure's text
    // (naming the file concerned), or nothing once written. An output that is its input
    // itself, or that this object has written already, is refused whatever `force` says;
    // inputs sharing an output are taken in their order, as if one at a time. A failure of
    // one input never affects the others.
    std::vector<std::optional<std::string>> ExportChunk(std::span<const std::string> inputs);

  private:
    struct FileId {
        dev_t device;
        ino_t inode;
        bool operator==(const FileId&) const = default;
    };
    struct FileIdHash {
        std::size_t operator()(const FileId& id) const noexcept;
    };
    struct Round;
    // What the name of an output shows before it is written.
    struct OutputLook {
        bool named = false;   // something is there, a link perhaps
        bool link = false;    // what is there is a symbolic link
        bool exists = false;  // a file is there, links followed
        struct ::stat st {};  // that file's status when it exists
    };

    // Exports the inputs numbered `round`, setting their results, and returns those it
    // left for a later round: the ones whose output an earlier input of the round writes.
    std::vector<std::size_t> ExportRound(std::span<const std::string> inputs,
                                         const std::vector<std::size_t>& round,
                                         std::vector<std::optional<std::string>>& results);
    // Settles what becomes of input `n` of the round: refused (its result set), left for a
    // later round, or its output taken by this round, to be written (added to the pending).
    void Admit(const std::string& input, std::size_t n, Round& round,
               std::vector<std::optional<std::string>>& results) const;
    // Loads `input` and writes its export to a new temporary file for `output`, whose name
    // was `named` just now: the file, or nothing with the failure in `failure`.
    std::unique_ptr<fw::ReplacingFile> WriteOutput(const std::string& input,
                                                   const std::string& output, bool named,
                                                   std::optional<std::string>& failure) const;
    // Runs `step` (SyncContents or CommitAll) on the round's files still pending; a file
    // that fails it is aborted at once, its temporary file gone, and its failure reported.
    template <typename Step>
    void RunStep(Round& round, std::vector<std::optional<std::string>>& results,
                 const Step& step) const;
    // Records what the round's committed files are and brings their names to the disk.
    void FinishRound(Round& round, const std::vector<std::optional<FileId>>& identities);
    // Why `output` (its `st` when it exists, else null) must not be written for `input`;
    // nothing when it may be.
    std::optional<std::string> Refusal(const std::string& input, const std::string& output,
                                       const struct ::stat* st) const;
    // Whether `folder` takes its first output of this object now (and is to be cleared of
    // stale temporary files); true once per folder, whichever thread asks.
    bool FirstOutputIn(const FileId& folder) const;
    // The text of a failure to write `output`.
    std::string FailureText(const fw::FileException& failure, const std::string& output) const;
    // FullPath of `path`, from the current folder read once.
    std::string FullPathOf(const std::string& path) const;

    std::string m_currentFolder;  // empty when it cannot be read
    std::optional<std::string> m_outputFolder;
    bool m_force;
    WrittenFiles m_written;
    // The output folders already cleared of the temporary files that killed programs left:
    // each once, at its first output, rather than at every one.
    mutable std::unordered_set<FileId, FileIdHash> m_clearedFolders;
    mutable std::mutex m_clearedFoldersMutex;
};
