#include "framework/file/ReplacingFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/FileException.h"
#include "framework/file/TemporaryName.h"
#include "support/BoundSocket.h"
#include "support/FileMetadata.h"
#include "support/HangGuard.h"
#include "support/SyscallFilter.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using fw::FileException;
using fw::ReplacingFile;
using testsupport::HeldLock;
using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

void Replace(const std::string& path, const std::string& text) {
    ReplacingFile file(path);
    file.Write(text.data(), text.size());
    file.Commit();
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

FileException::Cause CauseOfOpening(const std::string& path) {
    try {
        ReplacingFile file(path);
    } catch (const FileException& e) {
        EXPECT_EQ(e.GetFileName(), path);
        return e.GetCause();
    }
    return FileException::none;
}

constexpr auto kRefuse = ReplacingFile::Existing::refuse;

// The system error of making a new file at `path` that refuses an existing one; 0 when made.
int ErrorOfCreating(const std::string& path) {
    try {
        ReplacingFile file(path, kRefuse);
        file.Write("new", 3);
        file.Commit();
    } catch (const FileException& e) {
        EXPECT_EQ(e.GetFileName(), path);
        return e.GetOsError();
    }
    return 0;
}

// Another writer puts a file at the target after it was found free and before the commit.
// 0 when the commit refused it, kept it and left no temporary file; else a step's number.
int RefuseWhatAppearsMeanwhile(const std::string& target, void (*intrude)(const std::string&)) {
    const fs::path folder = fs::path(target).parent_path();
    const auto entries = std::distance(fs::directory_iterator(folder), {});
    int error = 0;
    try {
        ReplacingFile file(target, kRefuse);
        file.Write("ours", 4);
        intrude(target);
        file.Commit();
    } catch (const FileException& e) {
        error = e.GetOsError();
    }
    if (error != EEXIST) {
        return 1;
    }
    const bool kept = fs::is_symlink(fs::symlink_status(target))
                          ? fs::read_symlink(target) == "nowhere"
                          : ReadText(target) == "theirs";
    if (!kept) {
        return 2;
    }
    return std::distance(fs::directory_iterator(folder), {}) == entries + 1 ? 0 : 3;
}

const std::array<void (*)(const std::string&), 2> kIntruders = {
    [](const std::string& path) { WriteText(path, "theirs"); },
    [](const std::string& path) { fs::create_symlink("nowhere", path); },
};

TEST(ReplacingFile, CommitReplacesTheTargetAndKeepsItsPermissions) {
    const TempDir dir;
    const std::string target = dir.File("maze.twl");
    WriteText(target, "earlier content, longer than the new one");
    ::chmod(target.c_str(), 0640);
    {
        ReplacingFile file(target);
        EXPECT_FALSE(file.IsWritingDirectly());
        file.Write("new", 3);
        EXPECT_EQ(ReadText(target), "earlier content, longer than the new one")
            << "the target is untouched until the commit";
        file.Commit();
    }
    EXPECT_EQ(ReadText(target), "new");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.twl"});
}

// The caller syncs the folder after committing many files there; the file itself is on
// the disk before its rename all the same.
TEST(ReplacingFile, ADeferredCommitPutsTheContentInPlaceAndLeavesTheFolderToTheCaller) {
    const testsupport::HangGuard guard;
    const TempDir dir;
    fs::create_directory(dir.Path() / "real");
    WriteText(dir.File("real/maze.twl"), "earlier");
    fs::create_symlink("real/maze.twl", dir.Path() / "link.twl");
    struct Case {
        std::string target;
        std::string written;  // the file that takes the content
        bool syncedBetween;   // the content synced on its own between two writes
    };
    const std::vector<Case> cases = {
        {dir.File("new.twl"), dir.File("new.twl"), false},
        {dir.File("link.twl"), dir.File("real/maze.twl"), true},
    };
    for (const Case& c : cases) {
        ReplacingFile file(c.target);
        file.Write("ne", 2);
        if (c.syncedBetween) {
            file.SyncContent();
        }
        file.Write("w", 1);
        file.Commit(ReplacingFile::FolderSync::deferred);
        EXPECT_EQ(ReadText(c.written), "new") << c.target;
        struct stat folder {};
        ASSERT_EQ(::stat(fs::path(c.written).parent_path().c_str(), &folder), 0);
        dev_t device = 0;
        ino_t inode = 0;
        EXPECT_TRUE(file.GetFolderIdentity(device, inode));
        EXPECT_EQ(std::pair(device, inode), std::pair(folder.st_dev, folder.st_ino)) << c.target;
        file.SyncFolder();
    }
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.twl", "new.twl", "real"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path() / "real"), {}), 1)
        << "no temporary file stays";
}

TEST(ReplacingFile, APrivilegedWriterKeepsTheOwner) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only a privileged writer can keep another user's ownership";
    }
    const TempDir dir;
    const std::string target = dir.File("theirs.twl");
    WriteText(target, "theirs");
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    Replace(target, "still theirs");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
}

// The set-id and sticky bits stay with the rest of the mode: the new file has the old
// one's owner and group, so they grant what they granted before.
TEST(ReplacingFile, TheWholeModeStays) {
    const TempDir dir;
    const std::string target = dir.File("maze.twl");
    for (const mode_t mode : {0640, 0600, 02664, 04755, 01666, 07777, 0222}) {
        WriteText(target, "earlier");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        Replace(target, "new");
        EXPECT_EQ(ModeOf(target), mode) << std::oct << mode;
        EXPECT_EQ(ReadText(target), "new");
    }
}

// A target with an ACL that grants another user write and its group only read, and an
// attribute of the user's: after a replacement it has the same ACL and attribute, and its
// group bits (the ACL's mask) are no wider.
TEST(ReplacingFile, TheACLAndTheUsersAttributesStay) {
    const TempDir dir;
    const std::string target = dir.File("maze.twl");
    WriteText(target, "earlier");
    std::string reason;
    if (!testsupport::GiveAclAndAttribute(target, reason)) {
        GTEST_SKIP() << reason;
    }
    const std::string before = testsupport::MetadataOf(target);
    Replace(target, "new");
    EXPECT_EQ(ReadText(target), "new");
    EXPECT_EQ(testsupport::MetadataOf(target), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.twl"});
}

// What keeps the metadata fails (a filter stands in for the file system): setting an
// attribute or ACL is a failed replacement with the old file kept, unless the file system
// takes none and the old file has none; an owner that cannot be given away makes the
// target written in place, where it stays whose it is.
TEST(ReplacingFile, AMetadataCopyThatFailsKeepsTheOldFile) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    using Rule = testsupport::SyscallFilter::Rule;
    struct Case {
        const char* name;
        std::vector<Rule> faults;
        bool attribute;  // the old file has a user attribute
        int error;       // what the replacement raises; 0: it commits
        bool inPlace;
    };
    const std::vector<Case> cases{
        {"attributes fail", {{SYS_fsetxattr, EIO}}, true, EIO, false},
        {"no attributes here, none to copy", {{SYS_fsetxattr, EOPNOTSUPP}}, false, 0, false},
        {"no attributes here, one to copy", {{SYS_fsetxattr, EOPNOTSUPP}}, true, EOPNOTSUPP, false},
        {"the owner cannot be kept", {{SYS_fchown, EPERM}}, false, 0, true},
        {"the owner fails otherwise", {{SYS_fchown, EIO}}, false, EIO, false},
    };
    for (const Case& c : cases) {
        const TempDir dir;
        const std::string target = dir.File("maze.twl");
        WriteText(target, "earlier");
        if (c.attribute && ::setxattr(target.c_str(), "user.tarnwell.note", "kept", 4, 0) != 0) {
            GTEST_SKIP() << "this file system takes no user attribute";
        }
        struct stat before {};
        ASSERT_EQ(::stat(target.c_str(), &before), 0);
        const int status = testsupport::RunInChild(
            [&] {
                if (!testsupport::SyscallFilter(c.faults).Install()) {
                    return 9;
                }
                try {
                    ReplacingFile file(target);
                    if (file.IsWritingDirectly() != c.inPlace) {
                        return 10;
                    }
                    file.Write("new", 3);
                    file.Commit();
                } catch (const FileException& e) {
                    return e.GetOsError() == c.error && e.GetFileName() == target ? 0 : 11;
                }
                return c.error == 0 ? 0 : 12;
            },
            false);
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(ReadText(target), c.error == 0 ? "new" : "earlier") << c.name;
        struct stat after {};
        ASSERT_EQ(::stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino == before.st_ino, c.error != 0 || c.inPlace) << c.name;
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.twl"}) << c.name;
    }
}

TEST(ReplacingFile, ANewFileGetsTheUsualModeUnderTheUmask) {
    const TempDir dir;
    const mode_t old = ::umask(027);
    Replace(dir.File("new.twl"), "x");
    ::umask(old);
    EXPECT_EQ(ModeOf(dir.File("new.twl")), 0640u);
}

TEST(ReplacingFile, AbortOrDestructionLeavesTheTargetAsItWas) {
    const TempDir dir;
    const std::string target = dir.File("maze.twl");
    WriteText(target, "keep me");
    {
        ReplacingFile file(target);
        file.Write("lost", 4);
        file.Abort();
    }
    {
        ReplacingFile file(target);
        file.Write("lost too", 8);
    }
    EXPECT_EQ(ReadText(target), "keep me");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.twl"}) << "no temporary file stays";
}

TEST(ReplacingFile, ASymbolicLinkIsWrittenThroughAndStays) {
    const TempDir dir;
    fs::create_directory(dir.Path() / "real");
    WriteText(dir.File("real/迷路.twl"), "old");
    fs::create_symlink("real/迷路.twl", dir.Path() / "link.twl");
    fs::create_symlink("real/later.twl", dir.Path() / "dangling.twl");

    Replace(dir.File("link.twl"), "via link");
    Replace(dir.File("dangling.twl"), "made through a dangling link");

    EXPECT_TRUE(fs::is_symlink(dir.Path() / "link.twl"));
    EXPECT_TRUE(fs::is_symlink(dir.Path() / "dangling.twl"));
    EXPECT_EQ(ReadText(dir.File("real/迷路.twl")), "via link");
    EXPECT_EQ(ReadText(dir.File("real/later.twl")), "made through a dangling link");
}

TEST(ReplacingFile, TargetsThatCannotBeWrittenRaiseTheirCause) {
    const testsupport::HangGuard guard;
    const TempDir dir;
    fs::create_directory(dir.Path() / "folder");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0666), 0);
    const testsupport::BoundSocket socket(dir.File("socket"));
    fs::create_symlink("fifo", dir.Path() / "link-to-fifo");

    struct Case {
        std::string path;
        FileException::Cause cause;
    };
    std::vector<Case> cases = {
        {dir.File("folder"), FileException::accessDenied},
        {dir.File("fifo"), FileException::accessDenied},
        {dir.File("link-to-fifo"), FileException::accessDenied},
        {dir.File("socket"), FileException::accessDenied},
        {dir.File("missing/maze.twl"), FileException::badPath},
        {dir.File("fifo/maze.twl"), FileException::badPath},
        {"", FileException::badPath},
    };
    // A node of the null device inside the test's folder: a fault can then replace only
    // that node, never the system's own.
    if (::mknod(dir.File("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        cases.push_back({dir.File("null"), FileException::accessDenied});
    } else {
        std::cout << "no device case: cannot make a device node here\n";
    }
    const std::vector<std::string> before = dir.Entries();
    for (const auto& c : cases) {
        EXPECT_EQ(CauseOfOpening(c.path), c.cause) << c.path;
    }
    EXPECT_EQ(dir.Entries(), before) << "nothing made, nothing replaced";
    EXPECT_TRUE(fs::is_fifo(dir.Path() / "fifo"));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "folder"));
}

TEST(ReplacingFile, ALockThatAnotherHolderKeepsIsASharingViolation) {
    const TempDir dir;
    const std::string target = dir.File("maze.twl");
    WriteText(target, "earlier");
    for (const int operation : {LOCK_SH, LOCK_EX}) {
        const HeldLock other(target, operation);
        EXPECT_EQ(CauseOfOpening(target), FileException::sharingViolation) << operation;
        EXPECT_EQ(ReadText(target), "earlier");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.twl"}) << "no temporary file";
    }
}

TEST(ReplacingFile, TheTargetStaysLockedUntilCommitOrAbort) {
    const TempDir dir;
    const std::string target = dir.File("maze.twl");
    WriteText(target, "earlier");

    using End = void (*)(std::unique_ptr<ReplacingFile>&);
    const End ends[] = {
        [](std::unique_ptr<ReplacingFile>& file) { file->Commit(); },
        [](std::unique_ptr<ReplacingFile>& file) { file->Abort(); },
        [](std::unique_ptr<ReplacingFile>& file) { file.reset(); },
    };
    for (std::size_t i = 0; i < std::size(ends); ++i) {
        auto file = std::make_unique<ReplacingFile>(target);
        file->Write("new", 3);
        EXPECT_THROW(HeldLock(target, LOCK_SH), std::runtime_error) << i;
        EXPECT_EQ(CauseOfOpening(target), FileException::sharingViolation) << i;
        ends[i](file);
        EXPECT_NO_THROW(HeldLock(target, LOCK_SH)) << i;
    }
    EXPECT_EQ(ReadText(target), "new");
}

TEST(ReplacingFile, AReadOnlyFileIsRefusedEvenToAPrivilegedWriter) {
    const TempDir dir;
    const std::string target = dir.File("read-only.twl");
    WriteText(target, "keep");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    fs::create_symlink("read-only.twl", dir.Path() / "link.twl");
    EXPECT_EQ(CauseOfOpening(target), FileException::accessDenied);
    EXPECT_EQ(CauseOfOpening(dir.File("link.twl")), FileException::accessDenied);
    EXPECT_EQ(ReadText(target), "keep");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.twl", "read-only.twl"}));
}

TEST(ReplacingFile, RefusingModeRefusesAnyExistingTargetAtOnce) {
    const testsupport::HangGuard guard;
    const TempDir dir;
    WriteText(dir.File("file.xml"), "keep");
    fs::create_directory(dir.Path() / "folder");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0666), 0);
    fs::create_symlink("file.xml", dir.Path() / "link.xml");
    fs::create_symlink("later.xml", dir.Path() / "dangling.xml");
    const std::vector<std::string> before = dir.Entries();

    for (const auto* name : {"file.xml", "folder", "fifo", "link.xml", "dangling.xml"}) {
        EXPECT_EQ(ErrorOfCreating(dir.File(name)), EEXIST) << name;
    }
    EXPECT_EQ(dir.Entries(), before) << "nothing made, nothing replaced";
    EXPECT_EQ(ReadText(dir.File("file.xml")), "keep");

    EXPECT_EQ(ErrorOfCreating(dir.File("new.xml")), 0);
    EXPECT_EQ(ReadText(dir.File("new.xml")), "new");
}

TEST(ReplacingFile, RefusingModeNeverReplacesAFileThatAppearsBeforeTheCommit) {
    for (std::size_t i = 0; i < kIntruders.size(); ++i) {
        const TempDir dir;
        EXPECT_EQ(RefuseWhatAppearsMeanwhile(dir.File("map.xml"), kIntruders[i]), 0) << i;
    }
}

// A file the caller has just found absent is not looked up again, yet the commit still
// takes only a free name: a file there all along, or one that appears, is kept, with
// unnamed and with named temporary files.
TEST(ReplacingFile, AbsentModeNeverReplacesWhatIsThere) {
    const auto check = [](const TempDir& dir) {
        WriteText(dir.File("there.xml"), "theirs");
        int error = 0;
        try {
            ReplacingFile file(dir.File("there.xml"), ReplacingFile::Existing::absent);
            file.Write("ours", 4);
            file.Commit();
        } catch (const FileException& e) {
            error = e.GetOsError();
            EXPECT_EQ(e.GetFileName(), dir.File("there.xml"));
        }
        ReplacingFile made(dir.File("new.xml"), ReplacingFile::Existing::absent);
        made.Write("new", 3);
        made.Commit();
        return error == EEXIST && ReadText(dir.File("there.xml")) == "theirs" &&
               ReadText(dir.File("new.xml")) == "new" &&
               dir.Entries() == std::vector<std::string>{"new.xml", "there.xml"};
    };
    EXPECT_TRUE(check(TempDir()));
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const TempDir dir;
    const auto filter = testsupport::SyscallFilter::RefusingUnnamedFiles();
    EXPECT_EQ(
        testsupport::RunInChild([&] { return filter.Install() && check(dir) ? 0 : 1; }, false), 0);
}

// Where the file system takes neither unnamed files nor "rename without replacing", the
// commit links the named temporary file to the target instead. A filter makes both fail as
// such a file system does.
TEST(ReplacingFile, RefusingModeFallsBackToALinkWhereTheRenameFlagIsUnknown) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const TempDir dir;
    const auto filter = testsupport::SyscallFilter::RefusingUnnamedFiles().With(
        {testsupport::SyscallFilter::Rule{SYS_renameat2, EINVAL}});
    const int status = testsupport::RunInChild(
        [&] {
            if (!filter.Install()) {
                return 9;
            }
            if (::syscall(SYS_renameat2, AT_FDCWD, "a", AT_FDCWD, "b", 0) == 0 || errno != EINVAL) {
                return 10;
            }
            if (ErrorOfCreating(dir.File("linked.xml")) != 0 ||
                ReadText(dir.File("linked.xml")) != "new" || dir.Entries().size() != 1) {
                return 11;
            }
            for (std::size_t i = 0; i < kIntruders.size(); ++i) {
                const std::string target = dir.File("intruded" + std::to_string(i) + ".xml");
                if (const int step = RefuseWhatAppearsMeanwhile(target, kIntruders[i])) {
                    return 20 + step;
                }
            }
            return 0;
        },
        false);
    EXPECT_EQ(status, 0);
}

// Until the commit, the temporary file has no name in the folder, whatever the mode and
// whether the target exists; where unnamed files are refused, it has one from the start.
// Either way the commit leaves the target and nothing else, and an abort nothing at all.
TEST(ReplacingFile, TheTemporaryFileIsUnnamedWhereTheFileSystemAllows) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const auto filter = testsupport::SyscallFilter::RefusingUnnamedFiles();
    for (const bool refused : {false, true}) {
        const TempDir dir;
        WriteText(dir.File("existing.twl"), "earlier");
        const int status = testsupport::RunInChild(
            [&] {
                if (refused && !filter.Install()) {
                    return 9;
                }
                struct Case {
                    const char* name;
                    ReplacingFile::Existing existing;
                };
                const Case cases[] = {{"existing.twl", ReplacingFile::Existing::replace},
                                      {"new.twl", ReplacingFile::Existing::replace},
                                      {"refused.twl", kRefuse}};
                int step = 10;
                for (const Case& c : cases) {
                    for (const bool commit : {false, true}) {
                        const std::vector<std::string> before = dir.Entries();
                        const bool existed = fs::exists(dir.File(c.name));
                        ReplacingFile file(dir.File(c.name), c.existing);
                        file.Write("new", 3);
                        const std::size_t named = dir.Entries().size() - before.size();
                        if ((file.GetStoring() == ReplacingFile::Storing::unnamed) == refused ||
                            named != (refused ? 1u : 0u)) {
                            return step;
                        }
                        if (commit) {
                            file.Commit();
                        } else {
                            file.Abort();
                        }
                        std::vector<std::string> expected = before;
                        if (commit && !existed) {
                            expected.push_back(c.name);
                        }
                        std::sort(expected.begin(), expected.end());
                        if (dir.Entries() != expected ||
                            (commit && ReadText(dir.File(c.name)) != "new")) {
                            return step + 1;
                        }
                        step += 2;
                    }
                }
                return ReadText(dir.File("existing.twl")) == "new" ? 0 : 99;
            },
            false);
        EXPECT_EQ(status, 0) << (refused ? "unnamed files refused" : "unnamed files");
    }
}

// The rename over an existing target fails (a filter makes every rename fail): the failure
// names the target, which keeps its content, and the name the file held for the rename is
// gone again.
TEST(ReplacingFile, AFailedRenameOverTheTargetLeavesItAndNoTemporaryName) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    using Rule = testsupport::SyscallFilter::Rule;
    const testsupport::SyscallFilter filter({
#ifdef SYS_rename
        Rule{SYS_rename, EIO},
#endif
        Rule{SYS_renameat, EIO},
        Rule{SYS_renameat2, EIO},
    });
    const TempDir dir;
    const std::string target = dir.File("maze.twl");
    WriteText(target, "earlier");
    const int status = testsupport::RunInChild(
        [&] {
            if (!filter.Install()) {
                return 9;
            }
            try {
                Replace(target, "new");
            } catch (const FileException& e) {
                return e.GetOsError() == EIO && e.GetFileName() == target ? 0 : 10;
            }
            return 11;
        },
        false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadText(target), "earlier");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.twl"});
}

// `name`, made by TemporaryName, with another process id in its place.
std::string WithProcess(std::string name, pid_t pid) {
    std::string digits = std::to_string(pid);
    digits.insert(0, 10 - digits.size(), '0');
    return name.replace(name.size() - std::string("-abcdefgh.tmp").size() - 10, 10, digits);
}

// `name`, made by TemporaryName, with the field `field` (0: machine, 1: boot, 2: namespace)
// changed.
std::string WithField(std::string name, int field) {
    std::size_t at = std::string(".tarnwell-").size();
    for (int n = 0; n < field; ++n) {
        at = name.find('-', at) + 1;
    }
    name[at] = name[at] == '1' ? '2' : '1';
    return name;
}

// A replacement clears its folder of the temporary files of processes that are gone, and
// only of those: the names of a running process (this one), of another namespace, of
// another boot or machine that cannot be shown to be over, and names without the marks stay.
TEST(ReplacingFile, AReplacementRemovesOnlyTheTemporaryFilesOfProcessesThatAreGone) {
    const TempDir dir;
    std::random_device source;
    const std::string live = fw::TemporaryName(source);
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string gone = WithProcess(fw::TemporaryName(source), child);
    const std::vector<std::string> kept = {
        live,
        WithField(WithProcess(fw::TemporaryName(source), child), 2),
        WithField(WithProcess(fw::TemporaryName(source), child), 1),
        WithField(WithField(WithProcess(fw::TemporaryName(source), child), 1), 0),
        ".tarnwell-abcdefghij.tmp",
    };
    for (const std::string& name : kept) {
        WriteText(dir.File(name), "someone's");
    }
    WriteText(dir.File(gone), "left by a killed program");
    // A folder of such a name is no temporary file of ours.
    fs::create_directory(dir.Path() / WithProcess(fw::TemporaryName(source), child));
    WriteText(dir.File("maze.twl"), "earlier");
    const std::vector<std::string> before = dir.Entries();

    Replace(dir.File("maze.twl"), "new");
    std::vector<std::string> expected = before;
    std::erase(expected, gone);
    EXPECT_EQ(dir.Entries(), expected);
    EXPECT_EQ(ReadText(dir.File("maze.twl")), "new");
}

// Where the file system takes no unnamed files, the named temporary file is refused with
// EPERM (an immutable folder): the target is written in place, as for EACCES.
TEST(ReplacingFile, AFolderThatRefusesNewFilesWithEPERMIsWrittenInPlace) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const TempDir dir;
    const std::string target = dir.File("maze.twl");
    WriteText(target, "earlier");
    const auto filter = testsupport::SyscallFilter::RefusingUnnamedFiles().With(
        {{SYS_openat, EPERM, 2, static_cast<std::uint32_t>(O_EXCL)}});
    const int status = testsupport::RunInChild(
        [&] {
            if (!filter.Install()) {
                return 9;
            }
            ReplacingFile file(target);
            if (file.GetStoring() != ReplacingFile::Storing::inPlace) {
                return 10;
            }
            file.Write("new", 3);
            file.Commit();
            return 0;
        },
        false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadText(target), "new");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"maze.twl"});
}

// A new file made in place (its folder takes no temporary file) is created exclusively: a
// file that is there already, though the caller found none, is kept.
TEST(ReplacingFile, ANewFileMadeInPlaceNeverOverwritesOneThatIsThere) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const TempDir dir;
    const std::string target = dir.File("map.xml");
    WriteText(target, "theirs");
    // Only the temporary file is opened for reading and writing.
    const auto filter = testsupport::SyscallFilter::RefusingUnnamedFiles().With(
        {{SYS_openat, EACCES, 2, static_cast<std::uint32_t>(O_RDWR)}});
    const int status = testsupport::RunInChild(
        [&] {
            if (!filter.Install()) {
                return 9;
            }
            try {
                ReplacingFile file(target, ReplacingFile::Existing::absent);
                file.Write("ours", 4);
                file.Commit();
            } catch (const FileException& e) {
                return e.GetOsError() == EEXIST ? 0 : 10;
            }
            return 11;
        },
        false);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadText(target), "theirs");
}

// After the file takes its name, the folder is synced so that the name survives a crash:
// a filter ends the process at that sync (the content is synced with fdatasync), by which
// time the target holds the new content.
TEST(ReplacingFile, ASingleCommitSyncsTheFolderAfterTheRename) {
    if (!testsupport::SyscallFilter::IsAvailable()) {
        GTEST_SKIP() << "no system call filter on this architecture";
    }
    const TempDir dir;
    const std::string target = dir.File("maze.twl");
    WriteText(target, "earlier");
    const testsupport::SyscallFilter filter({{SYS_fsync, 0, -1, 0, true}});
    const pid_t child = ::fork();
    if (child == 0) {
        if (filter.Install()) {
            Replace(target, "new");
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << "status " << status;
    EXPECT_EQ(ReadText(target), "new");
}

// Permission checks do not apply to root, so these run as an unprivileged user.
TEST(ReplacingFile, PermissionsDecideBetweenRefusalAndDirectWriting) {
    const TempDir dir;
    std::string reason;
    if (!testsupport::CanRunUnprivileged(dir.Path(), reason)) {
        GTEST_SKIP() << reason;
    }
    fs::create_directory(dir.Path() / "closed");
    const std::string readOnly = dir.File("closed/read-only.twl");
    const std::string writable = dir.File("closed/writable.twl");
    const std::string locked = dir.File("closed/locked.twl");
    const std::string writeOnly = dir.File("write-only.twl");
    WriteText(readOnly, "read-only");
    WriteText(writable, "writable");
    WriteText(locked, "locked");
    WriteText(writeOnly, "write-only");
    ::chmod(readOnly.c_str(), 0444);
    ::chmod(writable.c_str(), 0666);
    ::chmod(locked.c_str(), 0666);
    ::chmod(writeOnly.c_str(), 0222);
    ASSERT_EQ(::chown(writeOnly.c_str(), 65534, 65534), 0) << "the writer's own file";
    const std::string others = dir.File("others.twl");
    WriteText(others, "others");
    ::chmod(others.c_str(), 0666);
    ::chmod(dir.File("closed").c_str(), 0555);
    const HeldLock other(locked, LOCK_SH);

    const int status = testsupport::RunInChild(
        [&] {
            if (CauseOfOpening(readOnly) != FileException::accessDenied) {
                return 1;
            }
            if (CauseOfOpening(dir.File("closed/new.twl")) != FileException::accessDenied) {
                return 2;
            }
            // A new file where none may be made, and an existing one written directly,
            // are refused alike when the file must be new.
            if (ErrorOfCreating(dir.File("closed/new.twl")) != EACCES ||
                ErrorOfCreating(writable) != EEXIST) {
                return 6;
            }
            // Written directly, but only once locked: the other holder keeps it whole.
            if (CauseOfOpening(locked) != FileException::sharingViolation) {
                return 3;
            }
            ReplacingFile direct(writable);
            if (!direct.IsWritingDirectly()) {
                return 4;
            }
            direct.Write("direct", 6);
            direct.Commit();
            // Not readable, but writable, in a folder that takes the temporary file.
            ReplacingFile replacing(writeOnly);
            if (replacing.IsWritingDirectly()) {
                return 5;
            }
            replacing.Write("replaced", 8);
            replacing.Commit();
            // Another user's file would change hands by a replacement: written in place.
            ReplacingFile inPlace(others);
            if (!inPlace.IsWritingDirectly()) {
                return 7;
            }
            inPlace.Write("in place", 8);
            inPlace.Commit();
            return 0;
        },
        true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadText(readOnly), "read-only");
    EXPECT_EQ(ReadText(writable), "direct");
    EXPECT_EQ(ReadText(locked), "locked");
    EXPECT_EQ(ReadText(writeOnly), "replaced");
    EXPECT_EQ(ModeOf(writeOnly), 0222u);
    EXPECT_EQ(ReadText(others), "in place");
    struct stat st {};
    ASSERT_EQ(::stat(others.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid()) << "the owner stays";
    ::chmod(dir.File("closed").c_str(), 0755);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"closed", "others.twl", "write-only.twl"}));
}

}  // namespace

// Written in place, a target changes only once the disk holds room for the whole new
// content: a full disk fails before any old byte is touched. Where the file system claims
// no space in advance, the part beyond the old end is written first. Filters stand in for
// the full disk and for such a file system; a size limit for a disk that fills meanwhile.
TEST(ReplacingFile, WritingInPlaceChangesNothingUntilTheSpaceForAllOfItIsClaimed) {
    const TempDir dir;
    std::string reason;
    if (!testsupport::CanRunUnprivileged(dir.Path(), reason)) {
        GTEST_SKIP() << reason;
    }
    const std::string old = "the old content, whole";
    const std::string longer = "THE NEW CONTENT, LONGER THAN THE OLD";
    struct Case {
        const char* name;
        int claimError;  // what claiming the space meets; 0: it succeeds
        rlim_t sizeLimit;
        std::string content;
        int error;  // what the commit raises; 0: it commits
    };
    const std::vector<Case> cases{
        {"disk full", ENOSPC, RLIM_INFINITY, longer, ENOSPC},
        {"no claim, the end does not fit", EOPNOTSUPP, old.size() + 2, longer, EFBIG},
        {"no claim, longer", EOPNOTSUPP, RLIM_INFINITY, longer, 0},
        {"no claim, shorter", ENOSYS, RLIM_INFINITY, "short", 0},
        {"claimed, shorter", 0, RLIM_INFINITY, "short", 0},
    };
    fs::create_directory(dir.Path() / "closed");
    const std::string target = dir.File("closed/map.png");
    constexpr int kNoFilter = 77;
    for (const Case& c : cases) {
        WriteText(target, old);
        ::chmod(target.c_str(), 0666);
        ::chmod(dir.File("closed").c_str(), 0555);
        const int status = testsupport::RunInChild(
            [&] {
                if (c.claimError != 0 &&
                    !testsupport::SyscallFilter({{SYS_fallocate, c.claimError}}).Install()) {
                    return kNoFilter;
                }
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{c.sizeLimit, c.sizeLimit};
                if (c.sizeLimit != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                    return 1;
                }
                int error = 0;
                try {
                    ReplacingFile file(target);
                    if (!file.IsWritingDirectly()) {
                        return 2;
                    }
                    file.Write(c.content.data(), c.content.size());
                    file.Commit();
                } catch (const FileException& e) {
                    error = e.GetOsError();
                }
                return error == c.error ? 0 : 3;
            },
            true);
        ::chmod(dir.File("closed").c_str(), 0755);
        if (status == kNoFilter) {
            GTEST_SKIP() << "no system call filter here";
        }
        EXPECT_EQ(status, 0) << c.name;
        EXPECT_EQ(ReadText(target), c.error == 0 ? c.content : old) << c.name;
    }
}
