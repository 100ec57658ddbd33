#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>

// The output file of `input`: its file name with the extension replaced by ".xml" (".xml"
// added when it has none), in `folder` when given, else beside the input.
std::string OutputPathFor(const std::string& input, const std::optional<std::string>& folder);

// Why `folder` cannot take the outputs (missing, or not a folder), naming its full path as
// the file-error texts do; nothing when it can.
std::optional<std::string> OutputFolderFailure(const std::string& folder);

// The exports of one call, one input at a time. Each loads the input as the editor opens a
// map and writes what the editor's export writes, with the same atomic replacing write.
class BatchExport {
  public:
    // `force`: an output that exists is replaced; otherwise it is kept and reported.
    BatchExport(std::optional<std::string> outputFolder, bool force);

    // Exports `input`; the failure's text (naming the file concerned) or nothing once
    // written. An output that is the input itself, or that this object has written
    // already, is refused whatever `force` says.
    std::optional<std::string> Export(const std::string& input);

  private:
    struct FileId {
        dev_t device;
        ino_t inode;
        bool operator==(const FileId&) const = default;
    };
    struct FileIdHash {
        std::size_t operator()(const FileId& id) const noexcept;
    };

    std::optional<std::string> m_outputFolder;
    bool m_force;
    std::unordered_set<FileId, FileIdHash> m_written;
};
