#include "ReplacingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "FileDescriptor.h"
#include "TemporaryName.h"
#include "UnkillableRenames.h"
#include "framework/PathName.h"

namespace fw {

namespace {

// The entry of an open descriptor in the process's descriptor folder.
std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

void ReplacingFile::Commit(FolderSync sync) {
    ReplacingFile* const self = this;
    if (auto failure = CommitAll(std::span(&self, 1)).front()) {
        throw *failure;
    }
    // The new name reaches the disk with its folder.
    if (sync == FolderSync::now && !IsWritingDirectly()) {
        SyncFolder(GetFolder());
    }
}

std::vector<std::optional<FileException>> ReplacingFile::CommitAll(
    std::span<ReplacingFile* const> files) {
    std::vector<std::optional<FileException>> results(files.size());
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
    ReplaceByUnnamedFiles(files, replacing, results);
    return results;
}

bool ReplacingFile::BeginCommit() {
    if (!m_contentSynced) {
        SyncContent();
    }
    // A target written directly holds its own lock; a temporary file holds none.
    if (IsWritingDirectly()) {
        ::flock(m_fd, LOCK_UN);
    }
    if (!m_unnamed) {
        // close() reports late write errors of some file systems; the descriptor is gone
        // either way.
        if (::close(std::exchange(m_fd, -1)) != 0) {
            Fail(errno);
        }
        if (!m_tempPath.empty()) {
            MoveTemporaryToTarget();
        }
        return false;
    }
    // The late write errors that closing reports come from closing any descriptor of the
    // file: a copy's close answers for it while the file can still vanish unnamed.
    if (!m_closeReportsNothing) {
        if (const int copy = ::dup(m_fd); copy >= 0 && ::close(copy) != 0) {
            Fail(errno);
        }
    }
    const bool mayReplace = m_existing == Existing::replace;
    // A target that was not there when the file was opened needs no replacing: the file
    // takes its name at once, and never replaces one that appeared meanwhile unless the
    // mode allows it.
    if (!mayReplace || m_lockFd < 0) {
        const std::string self = DescriptorPath(m_fd);
        const int error = LinkDescriptor(m_fd, self.c_str(), m_target.c_str());
        if (error == 0) {
            return false;
        }
        if (error != EEXIST || !mayReplace) {
            Fail(error);
        }
    }
    return true;
}

void ReplacingFile::EndCommit() noexcept {
    // Named now, the file keeps its content without the descriptor, whose late errors were
    // reported already.
    if (m_fd >= 0) {
        ::close(std::exchange(m_fd, -1));
    }
    m_committed = true;
    UnlockAndClose(std::exchange(m_lockFd, -1));
}

void ReplacingFile::ReplaceByUnnamedFiles(std::span<ReplacingFile* const> files,
                                          std::vector<std::size_t> replacing,
                                          std::vector<std::optional<FileException>>& results) {
    // Replacing takes a rename, and a rename takes a name: each file holds one only for the
    // instant between its link and its rename, which a kill of the program cannot split.
    std::random_device source;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && !replacing.empty(); ++attempt) {
        std::vector<UnkillableRename> steps;
        steps.reserve(replacing.size());
        for (const std::size_t n : replacing) {
            const ReplacingFile& file = *files[n];
            steps.push_back(UnkillableRename{file.m_fd, DescriptorPath(file.m_fd),
                                             TemporaryName(FolderOf(file.m_target), source),
                                             file.m_target});
        }
        RunUnkillableRenames(steps);
        std::vector<std::size_t> nameTaken;  // by another file: tried again under a new one
        for (std::size_t i = 0; i < steps.size(); ++i) {
            ReplacingFile& file = *files[replacing[i]];
            if (steps[i].linkError == EEXIST) {
                nameTaken.push_back(replacing[i]);
            } else if (const int error =
                           steps[i].linkError ? steps[i].linkError : steps[i].renameError) {
                results[replacing[i]] = FileException::FromErrno(error, file.m_path, false);
            } else {
                file.EndCommit();
            }
        }
        replacing = std::move(nameTaken);
    }
    for (const std::size_t n : replacing) {
        results[n] = FileException::FromErrno(EEXIST, files[n]->m_path, false);
    }
}

void ReplacingFile::MoveTemporaryToTarget() {
    if (m_existing == Existing::replace) {
        if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
            Fail(errno);
        }
        return;
    }
    if (::renameat2(AT_FDCWD, m_tempPath.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) ==
        0) {
        return;
    }
    // A file system or kernel without the flag: a hard link never replaces a file either.
    if (errno != EINVAL && errno != ENOSYS) {
        Fail(errno);
    }
    if (::link(m_tempPath.c_str(), m_target.c_str()) != 0) {
        Fail(errno);
    }
    // The content is in place; a temporary name left behind would only be clutter.
    ::unlink(m_tempPath.c_str());
}

}  // namespace fw
