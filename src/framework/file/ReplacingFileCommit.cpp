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
        ReplaceByHelper();
    } else {
        EndCommit();
    }
    // The new name reaches the disk with its folder.
    if (sync == FolderSync::now && m_storing != Storing::inPlace) {
        m_folder.Sync();
    }
}

void ReplacingFile::SyncContent() {
    if (m_storing == Storing::inPlace) {
        WriteDirectly();
    }
    if (::fdatasync(m_fd) != 0) {
        Fail(errno);
    }
    m_contentSynced = true;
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

UnkillableRename ReplacingFile::RenameStep(std::random_device& source) const {
    return UnkillableRename{m_fd, DescriptorPath(m_fd), m_folder.Fd(), TemporaryName(source),
                            m_folder.Name()};
}

bool ReplacingFile::TakeRename(const UnkillableRename& step,
                               std::optional<FileException>& failure) noexcept {
    if (step.linkError == EEXIST) {
        return false;
    }
    if (const int error = step.linkError != 0 ? step.linkError : step.renameError) {
        failure = FileException::FromErrno(error, m_path, false);
    } else {
        EndCommit();
    }
    return true;
}

void ReplacingFile::ReplaceByHelper() {
    // Replacing takes a rename, and a rename takes a name: the file holds one only for the
    // instant between its link and its rename, which a kill of the program cannot split.
    std::random_device source;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        UnkillableRename step = RenameStep(source);
        RunUnkillableRenames(std::span(&step, 1));
        std::optional<FileException> failure;
        if (TakeRename(step, failure)) {
            if (failure) {
                throw *failure;
            }
            return;
        }
    }
    Fail(EEXIST);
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
