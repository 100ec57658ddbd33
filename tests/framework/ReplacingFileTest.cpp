#include "framework/ReplacingFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/FileException.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using fw::FileException;
using fw::ReplacingFile;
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
    const TempDir dir;
    fs::create_directory(dir.Path() / "folder");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0666), 0);
    // A FIFO must be refused at once: opening it for writing would wait for a reader.
    EXPECT_EQ(CauseOfOpening(dir.File("folder")), FileException::accessDenied);
    EXPECT_EQ(CauseOfOpening(dir.File("fifo")), FileException::genericException);
    EXPECT_EQ(CauseOfOpening(dir.File("missing/maze.twl")), FileException::badPath);
    EXPECT_EQ(CauseOfOpening(dir.File("fifo/maze.twl")), FileException::badPath);
    EXPECT_TRUE(fs::is_fifo(dir.Path() / "fifo"));
}

// Permission checks do not apply to root, so these run as an unprivileged user.
TEST(ReplacingFile, PermissionsDecideBetweenRefusalAndDirectWriting) {
    const TempDir dir;
    const std::string readOnly = dir.File("read-only.twl");
    const std::string writable = dir.File("writable.twl");
    WriteText(readOnly, "read-only");
    WriteText(writable, "writable");
    ::chmod(readOnly.c_str(), 0444);
    ::chmod(writable.c_str(), 0666);
    ::chmod(dir.Path().c_str(), 0555);

    const int status = testsupport::RunInChild(
        [&] {
            if (CauseOfOpening(readOnly) != FileException::accessDenied) {
                return 1;
            }
            if (CauseOfOpening(dir.File("new.twl")) != FileException::accessDenied) {
                return 2;
            }
            ReplacingFile file(writable);
            if (!file.IsWritingDirectly()) {
                return 3;
            }
            file.Write("direct", 6);
            file.Commit();
            return 0;
        },
        true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadText(readOnly), "read-only");
    EXPECT_EQ(ReadText(writable), "direct");
}

}  // namespace
