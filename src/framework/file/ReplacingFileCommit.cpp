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

namespace fw {

namespace {

// The entry of an open descriptor in the process's descriptor folder.
std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

void ReplacingFile::Commit(FolderSync sync) {
    if (BeginCommit()) {
        ReplacingFile* const self = this;
        std::vector<std::optional<FileException>> results(1);
        ReplaceByUnnamedFiles(std::span(&self, 1), {0}, results);
        if (results.front()) {
            throw *results.front();
        }
    } else {
        EndCommit();
    }
    // The new name reaches the disk with its folder.
    if (sync == FolderSync::now && m_storing != Storing::inPlace) {
        m_folder.Sync();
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
    if (m_storing == Storing::inPlace) {
        ::flock(m_fd, LOCK_UN);
    }
    if (m_storing != Storing::unnamed) {
        // close() reports late write errors of some file systems; the descriptor is gone
        // either way.
        if (::close(std::exchange(m_fd, -1)) != 0) {
            Fail(errno);
        }
        if (m_storing == Storing::named) {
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
        const int error =
            LinkDescriptor(m_fd, self.c_str(), m_folder.Fd(), m_folder.Name().c_str());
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
                                             file.m_folder.Fd(), TemporaryName(source),
                                             file.m_folder.Name()});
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
    const int folder = m_folder.Fd();
    const char* temporary = m_tempName.c_str();
    const char* target = m_folder.Name().c_str();
    if (m_existing == Existing::replace) {
        if (::renameat(folder, temporary, folder, target) != 0) {
            Fail(errno);
        }
        return;
    }
    if (::renameat2(folder, temporary, folder, target, RENAME_NOREPLACE) == 0) {
        return;
    }
    // A file system or kernel without the flag: a hard link never replaces a file either.
    if (errno != EINVAL && errno != ENOSYS) {
        Fail(errno);
    }
    if (::linkat(folder, temporary, folder, target, 0) != 0) {
        Fail(errno);
    }
    // The content is in place; a temporary name left behind would only be clutter.
    ::unlinkat(folder, temporary, 0);
}

}  // namespace fw
