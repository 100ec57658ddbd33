#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "TargetFolder.h"
#include "UnkillableRenames.h"
#include "framework/File.h"
#include "framework/FileException.h"

namespace fw {

// A file opened for writing so that a failure never damages what the target held before:
// the bytes go to a new temporary file in the target's folder, which takes the target's
// place on Commit. The temporary file has no name (O_TMPFILE) until the commit; then it is
// linked in at the target's name, or, to replace an existing target, linked under a
// temporary name and renamed over the target at once by a helper that a signal to the
// program alone does not stop between the two (see UnkillableRenames: a kill of the whole
// process group, or a power loss, in that instant leaves the temporary name). Where the
// file system refuses unnamed files, the temporary file is a named one from the start,
// renamed in the same way. Only where the folder admits no new file (no write permission
// on it), or the target would change hands (below), is the target itself written, in
// place: then the whole content is held until the commit, which first claims the disk
// space for all of it, so that a full disk fails with the target's old bytes unchanged.
//
// An existing target is held under an exclusive advisory lock (flock) from the start until
// the file is committed or aborted; a lock that another holder keeps is a sharing violation
// and leaves the target untouched. A target without any write permission bit (read-only)
// or one the user may not write is refused as access denied.
//
// The target's folder is opened as the kernel finds it and every step goes relative to
// it, so no name made beside the target can push a path past the system's limit. A target
// that is a symbolic link is written through to the file it points at, followed by the
// kernel link by link; the link stays. Once open, a replacement removes the temporary files
// that killed or crashed programs left in the target's folder (see TemporaryName), never
// one of a program still running.
//
// A replaced file keeps its owner and group, its whole mode, its ACL and its extended
// attributes (CopyMetadata); a target that would change hands by a replacement (another
// user's) is written in place instead. Only regular files are written: folders, FIFOs, sockets and
// devices are refused at once, without blocking. Every failure raises FileException naming the
// target path as given.
//
// With Existing::refuse the file must be new: a target that exists in any form (a symbolic
// link too, dangling or not) raises EEXIST at once and nothing is made. Nor does the commit
// replace a file that appeared there meanwhile: the temporary file takes the name only while
// it is free (a hard link, or a rename that never replaces), else EEXIST and the temporary
// file is removed. A target written directly is created exclusively. Existing::absent is
// refuse for a target that the caller has just found not there in any form (lstat): it is
// not looked at again before the file is made.
class ReplacingFile : public File {
  public:
    enum class Existing { replace, refuse, absent };
    // How the bytes reach the target: an unnamed temporary file (O_TMPFILE), a named one (on
    // file systems that refuse unnamed ones), or the target itself, held until the commit
    // (where the folder takes no new file, or the target would change hands).
    enum class Storing { unnamed, named, inPlace };
    // Whether the replacement clears the target's folder of stale temporary files itself, or
    // leaves that to a caller that writes many files there (RemoveStaleTemporaryFiles).
    enum class Litter { cleared, leftToCaller };
    // Whether Commit syncs the folder that takes the new name, or leaves that to the caller,
    // who syncs each folder once after committing many files there (SyncFolder).
    enum class FolderSync { now, deferred };
    // What an abort leaves at a target written in place that the commit began to change:
    // the bytes as far as they got, or, for a name chosen for this one write, no file at
    // that name, so that it holds no part of a content the user never had there.
    enum class Unfinished { kept, removed };

    explicit ReplacingFile(std::string targetPath, Existing existing = Existing::replace,
                           Litter litter = Litter::cleared,
                           Unfinished unfinished = Unfinished::kept);
    ~ReplacingFile() override;  // aborts unless committed

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    std::uint64_t GetLength() const override;
    const std::string& GetFilePath() const override { return m_path; }

    // Makes the bytes written the target's content: the data reaches the disk, then the
    // temporary file is renamed over the target and, unless deferred, the folder synced.
    // A deferred commit is durable only once the caller has synced the folder (SyncFolder).
    // On failure the caller aborts.
    void Commit(FolderSync sync = FolderSync::now);
    // The first step of the commit on its own: the bytes written so far reach the disk, and
    // a commit with nothing written since does not sync them again. Syncing many files
    // before renaming any costs less than syncing and renaming each in turn.
    void SyncContent();
    void Close() override { Commit(); }
    // Closes without committing: a temporary file is deleted and the target keeps its
    // former content. A target written directly was not touched before its commit; once a
    // failed commit has changed it, it keeps what was written, or with Unfinished::removed
    // the name is unlinked (errors ignored).
    void Abort() noexcept override;

    Storing GetStoring() const noexcept { return m_storing; }
    bool IsWritingDirectly() const noexcept { return m_storing == Storing::inPlace; }

    // The device and inode of the file written, which keeps them when the commit puts it in
    // place; false once closed. Looked up once.
    bool GetIdentity(dev_t& device, ino_t& inode) const;
    // The device and inode of the folder that takes the file (symbolic links followed):
    // the one that a commit syncs; false when it cannot be looked at.
    bool GetFolderIdentity(dev_t& device, ino_t& inode) const;
    // Brings the names in that folder to the disk; see TargetFolder::Sync.
    void SyncFolder() const noexcept;
    // Removes the stale temporary files of that folder, as a replacement with
    // Litter::cleared does when it opens.
    void RemoveStaleTemporaryFiles() const noexcept;

  private:
    friend class ReplacingGroup;

    [[noreturn]] void Fail(int osError) const;
    void Open();
    // Opens, checks and locks the target when it exists; false when there is none yet.
    bool OpenExistingTarget(struct ::stat& st);
    // Gives the temporary file the existing target's owner, permissions and attributes
    // (status `st`), or turns to writing the target directly where its owner cannot be kept.
    void KeepMetadata(const struct ::stat& st);
    void OpenTemporary();
    void OpenNamedTemporary();
    // Gives up the temporary file: the target is written in place instead.
    void DropTemporary() noexcept;
    void OpenDirect();
    void CreateDirect();
    // Puts the temporary file in the target's place under the mode's rule.
    void MoveTemporaryToTarget();
    // The steps of a commit up to the replacing rename of an unnamed file: true when only
    // that remains, false when the file is in place.
    bool BeginCommit();
    void EndCommit() noexcept;
    // The helper's step that puts this unnamed file over the existing target, under a new
    // temporary name drawn from `source`.
    UnkillableRename RenameStep(std::random_device& source) const;
    // Takes the outcome of `step` once the helper has ended: true when settled (the file in
    // place, or `failure` set), false when the temporary name was taken and another is
    // to be tried.
    bool TakeRename(const UnkillableRename& step, std::optional<FileException>& failure) noexcept;
    // Puts this unnamed file over the existing target by the helper, retrying taken names.
    void ReplaceByHelper();
    // Writes the held content over the target once the space for it is claimed.
    void WriteDirectly();

    std::string m_path;                   // as given; messages name it
    TargetFolder m_folder;                // the target's folder and its name there, links followed
    std::string m_tempName;               // the named temporary file's name in the folder
    std::vector<unsigned char> m_direct;  // the content for the target, written in place
    int m_fd = -1;
    int m_lockFd = -1;  // the existing target, held under the exclusive lock
    Existing m_existing;
    Unfinished m_unfinished;
    Storing m_storing = Storing::unnamed;
    bool m_committed = false;
    bool m_contentSynced = false;  // nothing written since the bytes were synced
    bool m_targetChanged = false;  // bytes of this file reached a target written directly
    // The file system holds no write error back for close to report: the commit need not
    // close a copy of the unnamed file's descriptor to hear of one.
    bool m_closeReportsNothing = false;
    mutable std::optional<std::pair<dev_t, ino_t>> m_identity;  // once looked up
};

}  // namespace fw
