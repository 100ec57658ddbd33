#include "ReplacingFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <random>
#include <tuple>
#include <utility>

#include "FileDescriptor.h"
#include "FileException.h"
#include "PathName.h"
#include "UnkillableRenames.h"

namespace fw {

namespace {

constexpr int kTemporaryNameAttempts = 100;

// Drawn from the system's source each time: a generator's state would be copied into
// every forked child, and children would then race for the same names.
std::string RandomSuffix(std::random_device& source) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::string suffix(10, '0');
    for (char& c : suffix) {
        c = kAlphabet[pick(source)];
    }
    return suffix;
}

std::string TemporaryName(const std::string& folder, std::random_device& source) {
    return folder + "/.tarnwell-" + RandomSuffix(source) + ".tmp";
}

// Claims the disk space for the first `length` bytes of the file without changing a byte of
// it. Where the file system claims no space in advance, the part of `content` beyond the
// file's end is written first, which changes nothing that the file held, and synced, so
// that a full disk shows before any old byte is overwritten; the file is cut back to its
// old length when that fails. What lies within the old length has its blocks already.
int ReserveSpace(int fd, const std::vector<unsigned char>& content) {
    const auto length = static_cast<off_t>(content.size());
    if (length == 0) {
        return 0;
    }
    int result = 0;
    while ((result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, length)) != 0 && errno == EINTR) {
    }
    if (result == 0) {
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
        return errno;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return errno;
    }
    if (st.st_size >= length) {
        return 0;
    }
    if (::lseek(fd, st.st_size, SEEK_SET) < 0) {
        return errno;
    }
    int error = WriteRetrying(fd, content.data() + st.st_size,
                              static_cast<std::size_t>(length - st.st_size));
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (error != 0 && ::ftruncate(fd, st.st_size) != 0) {
        // The tail stays; the old bytes before it are whole all the same.
    }
    return error;
}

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

// The entry of an open descriptor in the process's descriptor folder.
std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string targetPath, Existing existing)
    : m_path(std::move(targetPath)),
      // A file that must be new has no link to follow: its path is looked at once, in Open.
      m_target(existing == Existing::replace ? ResolveLinks(m_path) : std::string()),
      m_existing(existing) {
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
}

void ReplacingFile::Open() {
    struct stat st {};
    bool exists = false;
    if (m_existing == Existing::replace) {
        exists = OpenExistingTarget(st);
    } else {
        // The path itself, not what it leads to: a link of any kind is already a file there.
        if (m_existing == Existing::refuse && ::lstat(m_path.c_str(), &st) == 0) {
            Fail(EEXIST);
        }
        m_target = MakeAbsolutePath(m_path).value_or(m_path);
    }
    OpenTemporary(FolderOf(m_target));
    if (m_fd < 0) {
        if (m_existing != Existing::replace) {
            CreateDirect();
        } else {
            OpenDirect();
        }
        return;
    }
    if (exists) {
        // A replacement keeps the target's owner where allowed (only a privileged writer
        // may give a file away), then its permissions, which a change of owner would clear
        // of set-id bits.
        if (::fchown(m_fd, st.st_uid, st.st_gid) != 0 &&
            ::fchown(m_fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // Neither could be kept: the file stays the writer's own.
        }
        ::fchmod(m_fd, st.st_mode & 07777);
    }
}

bool ReplacingFile::OpenExistingTarget(struct ::stat& st) {
    // Non-blocking, so that a FIFO or device is seen for what it is without waiting for a
    // peer; a file the user may write but not read is still opened to be locked.
    constexpr int kFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(m_target.c_str(), O_RDONLY | kFlags);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(m_target.c_str(), O_WRONLY | kFlags);
    }
    if (fd < 0) {
        const int openError = errno;
        if (::stat(m_target.c_str(), &st) != 0) {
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
    if (const int refusal = WriteRefusal(st, m_target)) {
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

void ReplacingFile::OpenTemporary(const std::string& folder) {
    // Unnamed, the file is gone with its descriptor: a crash leaves nothing behind. Where the
    // file system or kernel refuses such files, a named one takes its place.
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        m_unnamed = true;
        return;
    }
    OpenNamedTemporary(folder);
}

void ReplacingFile::OpenNamedTemporary(const std::string& folder) {
    std::random_device source;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string name = TemporaryName(folder, source);
        m_fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_tempPath = std::move(name);
            return;
        }
        if (errno == EACCES || errno == EPERM) {
            return;  // the folder takes no new file: the caller writes the target directly
        }
        if (errno != EEXIST) {
            Fail(errno);
        }
    }
    Fail(EEXIST);
}

void ReplacingFile::OpenDirect() {
    // Non-blocking, so that a special file that took the target's place meanwhile cannot
    // stall the program; not truncated before its type is checked and it is locked.
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (m_fd < 0) {
        Fail(errno);
    }
    struct stat st {};
    if (const int error = RegularFileError(m_fd, st)) {
        Fail(error);
    }
    ClearNonBlocking(m_fd);
    // The lock passes from the descriptor that checked the target to this one: two open
    // descriptions of one file conflict even within one process. Whoever takes it in
    // between makes this a sharing violation before anything is truncated.
    UnlockAndClose(std::exchange(m_lockFd, -1));
    if (const int lockError = TryLock(m_fd, LOCK_EX)) {
        Fail(lockError);
    }
}

void ReplacingFile::CreateDirect() {
    m_fd = ::open(m_target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (m_fd < 0) {
        Fail(errno);
    }
    if (const int lockError = TryLock(m_fd, LOCK_EX)) {
        Fail(lockError);
    }
}

std::size_t ReplacingFile::Read(void* buffer, std::size_t count) {
    const ssize_t n = ReadRetrying(m_fd, buffer, count);
    if (n < 0) {
        Fail(errno);
    }
    return static_cast<std::size_t>(n);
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
    std::uint64_t length = 0;
    if (const int error = LengthOf(m_fd, length)) {
        Fail(error);
    }
    return length;
}

void ReplacingFile::SyncContent() {
    if (IsWritingDirectly()) {
        WriteDirectly();
    }
    if (::fsync(m_fd) != 0) {
        Fail(errno);
    }
    m_contentSynced = true;
}

std::vector<std::optional<FileException>> ReplacingFile::SyncContents(
    std::span<ReplacingFile* const> files) {
    std::vector<std::optional<FileException>> results(files.size());
    const auto syncEach = [&](std::span<const std::size_t> which) {
        for (const std::size_t n : which) {
            try {
                files[n]->SyncContent();
            } catch (const FileException& failure) {
                results[n] = failure;
            }
        }
    };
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
            syncEach(std::span(&n, 1));
            continue;
        }
        auto system = std::find_if(systems.begin(), systems.end(),
                                   [&](const auto& entry) { return entry.first == device; });
        if (system == systems.end()) {
            system = systems.insert(systems.end(), {device, {}});
        }
        system->second.push_back(n);
    }
    for (const auto& [device, members] : systems) {
        // The first file opened watches for write errors since before any of the others
        // was written; an error anywhere on the file system (another program's too) makes
        // each file answer for itself.
        const int first = files[members.front()]->m_fd;
        const bool local = SyncReachesTheDisk(first);
        for (const std::size_t n : members) {
            files[n]->m_closeReportsNothing = local;
        }
        if (local && LittleElseWaits(members.size()) && ::syncfs(first) == 0) {
            for (const std::size_t n : members) {
                files[n]->m_contentSynced = true;
            }
            continue;
        }
        for (const std::size_t n : members) {
            ::sync_file_range(files[n]->m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
        syncEach(members);
    }
    return results;
}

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

void ReplacingFile::WriteDirectly() {
    if (const int error = ReserveSpace(m_fd, m_direct)) {
        Fail(error);
    }
    if (::lseek(m_fd, 0, SEEK_SET) < 0) {
        Fail(errno);
    }
    m_targetChanged = true;
    if (const int error = WriteRetrying(m_fd, m_direct.data(), m_direct.size())) {
        Fail(error);
    }
    if (::ftruncate(m_fd, static_cast<off_t>(m_direct.size())) != 0) {
        Fail(errno);
    }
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

std::string ReplacingFile::GetFolder() const {
    return FolderOf(m_target);
}

void ReplacingFile::SyncFolder(const std::string& folder) noexcept {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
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

void ReplacingFile::Abort() noexcept {
    UnlockAndClose(std::exchange(m_fd, -1));
    UnlockAndClose(std::exchange(m_lockFd, -1));
    if (!m_committed && !m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
    }
}

}  // namespace fw
