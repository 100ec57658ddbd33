#include "ReplacingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <tuple>
#include <utility>

#include "FileDescriptor.h"
#include "MetadataCopy.h"
#include "TemporaryName.h"
#include "framework/FileException.h"

namespace fw {

ReplacingFile::ReplacingFile(std::string targetPath, Existing existing, Litter litter,
                             Unfinished unfinished)
    : m_path(std::move(targetPath)), m_existing(existing), m_unfinished(unfinished) {
    if (m_path.empty()) {
        Fail(ENOENT);
    }
    // The destructor does not run for a constructor that raises: release what was taken.
    try {
        Open();
    } catch (...) {
        ReplacingFile::Abort();
        throw;
    }
    if (litter == Litter::cleared) {
        RemoveStaleTemporaryFiles();
    }
}

void ReplacingFile::Open() {
    // A file that must be new follows no link: the name itself is looked at, not what it
    // leads to (a link of any kind is already a file there), and only once, here; not at
    // all where the caller has just found it absent.
    if (const int error = m_folder.Open(m_path, m_existing == Existing::replace)) {
        Fail(error);
    }
    struct stat st {};
    bool exists = false;
    if (m_existing == Existing::replace) {
        exists = OpenExistingTarget(st);
    } else if (m_existing == Existing::refuse &&
               ::fstatat(m_folder.Fd(), m_folder.Name().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        Fail(EEXIST);
    }
    OpenTemporary();
    if (m_storing == Storing::inPlace) {
        if (m_existing != Existing::replace) {
            CreateDirect();
        } else {
            OpenDirect();
        }
        return;
    }
    if (exists) {
        KeepMetadata(st);
    }
}

void ReplacingFile::KeepMetadata(const struct ::stat& st) {
    const int error = CopyMetadata(m_lockFd, st, m_fd, m_path);
    if (error == 0) {
        return;
    }
    if (error != kOwnerNotKept) {
        Fail(error);
    }
    // A file that would change hands by a replacement is written in place, where it stays
    // whose it is, with every permission it has.
    DropTemporary();
    OpenDirect();
}

void ReplacingFile::DropTemporary() noexcept {
    UnlockAndClose(std::exchange(m_fd, -1));
    if (m_storing == Storing::named) {
        ::unlinkat(m_folder.Fd(), m_tempName.c_str(), 0);
    }
    m_storing = Storing::inPlace;
}

bool ReplacingFile::OpenExistingTarget(struct ::stat& st) {
    // Non-blocking, so that a FIFO or device is seen for what it is without waiting for a
    // peer; a file the user may write but not read is still opened to be locked.
    constexpr int kFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const int folder = m_folder.Fd();
    const char* name = m_folder.Name().c_str();
    int fd = ::openat(folder, name, O_RDONLY | kFlags);
    if (fd < 0 && errno == EACCES) {
        fd = ::openat(folder, name, O_WRONLY | kFlags);
    }
    if (fd < 0) {
        const int openError = errno;
        if (::fstatat(folder, name, &st, 0) != 0) {
            if (errno == ENOENT) {
                return false;  // a new file; a missing folder shows when it is created
            }
            Fail(openError);
        }
        // A socket cannot be opened at all (ENXIO): refuse it as what it is, not a file.
        Fail(S_ISREG(st.st_mode) ? openError : NotRegularError(st.st_mode));
    }
    m_lockFd = fd;
    if (const int error = RegularFileError(fd, st)) {
        Fail(error);
    }
    // Renaming would replace a file that the user may not write; refuse as opening it would.
    if (const int refusal = WriteRefusal(st, folder, name)) {
        Fail(refusal);
    }
    if (const int lockError = TryLock(fd, LOCK_EX)) {
        Fail(lockError);
    }
    return true;
}

ReplacingFile::~ReplacingFile() {
    if (!m_committed) {
        ReplacingFile::Abort();
    }
}

void ReplacingFile::Fail(int osError) const {
    throw FileException::FromErrno(osError, m_path, false);
}

std::size_t ReplacingFile::Read(void* buffer, std::size_t count) {
    return ReadOrRaise(m_fd, buffer, count, m_path, false);
}

void ReplacingFile::Write(const void* buffer, std::size_t count) {
    m_contentSynced = false;
    if (IsWritingDirectly()) {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        m_direct.insert(m_direct.end(), bytes, bytes + count);
        return;
    }
    if (const int error = WriteRetrying(m_fd, buffer, count)) {
        Fail(error);
    }
}

std::uint64_t ReplacingFile::GetLength() const {
    if (IsWritingDirectly()) {
        return m_direct.size();
    }
    return LengthOrRaise(m_fd, m_path, false);
}

bool ReplacingFile::GetIdentity(dev_t& device, ino_t& inode) const {
    if (m_fd < 0) {
        return false;
    }
    if (!m_identity) {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            return false;
        }
        m_identity.emplace(st.st_dev, st.st_ino);
    }
    std::tie(device, inode) = *m_identity;
    return true;
}

bool ReplacingFile::GetFolderIdentity(dev_t& device, ino_t& inode) const {
    struct stat st {};
    if (::fstat(m_folder.Fd(), &st) != 0) {
        return false;
    }
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

void ReplacingFile::SyncFolder() const noexcept {
    m_folder.Sync();
}

void ReplacingFile::RemoveStaleTemporaryFiles() const noexcept {
    RemoveStaleTemporaryNames(m_folder.Fd());
}

void ReplacingFile::Abort() noexcept {
    UnlockAndClose(std::exchange(m_fd, -1));
    UnlockAndClose(std::exchange(m_lockFd, -1));
    if (!m_committed && m_storing == Storing::named && m_folder.Fd() >= 0) {
        ::unlinkat(m_folder.Fd(), m_tempName.c_str(), 0);
    }
    // Once only: the destructor aborts again, and the name may be someone else's by then.
    if (!m_committed && std::exchange(m_targetChanged, false) &&
        m_unfinished == Unfinished::removed) {
        ::unlink(m_path.c_str());
    }
}

}  // namespace fw
