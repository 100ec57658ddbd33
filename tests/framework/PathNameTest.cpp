/*
 * Tests the path helpers against real folders, links and files in a temporary directory. Absolute
 * paths are checked twice, once as text and once by asking the kernel whether the original and the
 * result lead to the same file or the same error. Link resolution is checked through chains,
 * dangling links and cycles, and file comparison in both directions. Most expectations hinge on
 * symbolic links, where shortening a path as plain text would name another file.
 */
#include "framework/PathName.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::WriteText;

TEST(PathName, FolderOf) {
    struct Case {
        const char* path;
        const char* folder;
    };
    // Without a slash the folder is ".", and a file directly under the root keeps "/". Repeated
    // slashes before the name go too, so "/maps//maze.twl" gives "/maps".
    const Case cases[] = {
        {"/maps/maze.twl", "/maps"}, {"/maze.twl", "/"},           {"maze.twl", "."},
        {"maps/maze.twl", "maps"},   {"/maps//maze.twl", "/maps"}, {"//maze.twl", "/"},
        {"/a/b/迷路 1.twl", "/a/b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::FolderOf(c.path), c.folder) << c.path;
    }
}

// What the kernel finds for `path` taken from the folder `from`: the file's identity, or the
// error of the lookup.
std::string KernelFinds(int from, const std::string& path) {
    // O_PATH locates the file without opening its content, so no read permission on it is needed.
    // A final link is followed, and `from` is ignored when `path` is absolute.
    const int fd = ::openat(from, path.c_str(), O_PATH);
    if (fd < 0) {
        return "error " + std::to_string(errno);
    }
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    // An inode number is unique only within its device, so both are needed to identify a file.
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

TEST(PathName, AbsolutePathsNameWhatTheKernelNames) {
    const TempDir dir;
    // Made canonical because the expected paths are compared as text, and a link above the
    // temporary folder would be replaced wherever ".." gets resolved.
    const std::string root = fs::canonical(dir.Path()).string();
    const std::string here = root + "/here";
    fs::create_directories(here + "/sub");
    fs::create_directories(root + "/far/deep");
    // Both folders hold an ours.twl, so a wrong treatment of "lnk/.." still finds a file, but one
    // with another inode.
    WriteText(here + "/ours.twl", "here");
    WriteText(root + "/far/ours.twl", "far");
    fs::create_symlink("../far/deep", here + "/lnk");
    fs::create_symlink(root + "/far/deep", here + "/absolute");
    fs::create_symlink("ours.twl", here + "/tofile");
    fs::create_symlink("nowhere", here + "/dangling");

    struct Case {
        std::string path;
        std::string made;
    };
    // For example, "lnk/../../here/ours.twl" goes from here/lnk to far/deep, up to far, up to the
    // root folder, and down again into here.
    const Case cases[] = {
        // ".." after a link is the parent of the link's target.
        {"lnk/../ours.twl", root + "/far/ours.twl"},
        {"absolute/../ours.twl", root + "/far/ours.twl"},
        {"lnk/./../ours.twl", root + "/far/ours.twl"},
        {"lnk/../../here/ours.twl", here + "/ours.twl"},
        {here + "/lnk/..", root + "/far/"},
        // After a folder it goes with that folder; the user's spelling stays elsewhere.
        {"sub/../ours.twl", here + "/ours.twl"},
        {"lnk/ours.twl", here + "/lnk/ours.twl"},
        {".//sub//./", here + "/sub/"},
        {"ours.twl", here + "/ours.twl"},
        {"/../" + root.substr(1) + "/here/ours.twl", here + "/ours.twl"},
        {"/..", "/"},
        // Where the kernel stops at "..", the path stays as given and fails the same way.
        {"missing/../ours.twl", here + "/missing/../ours.twl"},
        {"ours.twl/../ours.twl", here + "/ours.twl/../ours.twl"},
        {"tofile/../ours.twl", here + "/tofile/../ours.twl"},
        {"dangling/../ours.twl", here + "/dangling/../ours.twl"},
        {"ours.twl/", here + "/ours.twl/"},
        {"ours.twl/.", here + "/ours.twl/"},
    };
    const int from = ::open(here.c_str(), O_PATH | O_DIRECTORY);
    ASSERT_GE(from, 0);
    for (const auto& c : cases) {
        const std::optional<std::string> made = fw::MakeAbsolutePathFrom(here, c.path);
        // Stops the test on an empty result, which the next lines would dereference.
        ASSERT_TRUE(made) << c.path;
        EXPECT_EQ(*made, c.made) << c.path;
        // The given path is looked up from `here` through the descriptor, so the working directory
        // need not change. Failed lookups compare by errno, which covers the rows where the path
        // stays as given.
        EXPECT_EQ(KernelFinds(AT_FDCWD, *made), KernelFinds(from, c.path)) << c.path;
    }
    ::close(from);
    // A relative path needs a folder to start from, and an empty path names nothing. An absolute
    // path does without the folder, as the last check shows.
    EXPECT_FALSE(fw::MakeAbsolutePathFrom(std::string(), "ours.twl"));
    EXPECT_FALSE(fw::MakeAbsolutePathFrom(here, std::string()));
    EXPECT_EQ(fw::MakeAbsolutePathFrom(std::string(), here + "/lnk/../ours.twl"),
              root + "/far/ours.twl");
}

TEST(PathName, ResolveLinksFollowsTheLastComponentToTheEnd) {
    const TempDir dir;
    const std::string root = dir.Path().string();
    fs::create_directories(dir.Path() / "real" / "sub");
    WriteText(dir.File("real/迷路 1.twl"), "x");
    fs::create_symlink("real/迷路 1.twl", dir.Path() / "relative.twl");
    fs::create_symlink(dir.File("relative.twl"), dir.Path() / "absolute-to-link.twl");
    fs::create_symlink("../迷路 1.twl", dir.Path() / "real" / "sub" / "up.twl");
    // The target and its folder do not exist, yet the link still resolves to the name it points
    // at.
    fs::create_symlink("missing/later.twl", dir.Path() / "dangling.twl");
    fs::create_symlink("loop-b", dir.Path() / "loop-a");
    fs::create_symlink("loop-a", dir.Path() / "loop-b");

    struct Case {
        std::string path;
        std::string resolved;
    };
    // The link up.twl lies in real/sub, so its "../迷路 1.twl" leads to real/迷路 1.twl.
    const Case cases[] = {
        {root + "/relative.twl", root + "/real/迷路 1.twl"},
        {root + "/absolute-to-link.twl", root + "/real/迷路 1.twl"},
        // Relative to the link's own folder, not to the current one.
        {root + "/real/sub/up.twl", root + "/real/迷路 1.twl"},
        {root + "/dangling.twl", root + "/missing/later.twl"},
        {root + "/real/./sub/../迷路 1.twl", root + "/real/迷路 1.twl"},
        {root + "/not-there.twl", root + "/not-there.twl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::ResolveLinks(c.path), c.resolved) << c.path;
    }
    // A cycle ends after the kernel's limit, at one of its links.
    const std::string cycle = fw::ResolveLinks(root + "/loop-a");
    // Which of the two links comes last depends on how many steps are taken, so either one is
    // accepted.
    EXPECT_TRUE(cycle == root + "/loop-a" || cycle == root + "/loop-b") << cycle;
}

TEST(PathName, ResolveLinksMakesARelativePathAbsolute) {
    const TempDir dir;
    WriteText(dir.File("maze.twl"), "x");
    fs::create_symlink("maze.twl", dir.Path() / "link.twl");
    // The working directory belongs to the whole process. It is put back before the results are
    // checked and before the temporary folder goes away.
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    const std::string viaLink = fw::ResolveLinks("link.twl");
    const std::string plain = fw::ResolveLinks("./maze.twl");
    fs::current_path(before);
    EXPECT_EQ(viaLink, dir.File("maze.twl"));
    EXPECT_EQ(plain, dir.File("maze.twl"));
}

TEST(PathName, IsSameFile) {
    const TempDir dir;
    const std::string root = dir.Path().string();
    WriteText(dir.File("maze.twl"), "lower");
    // Needs a file system that tells letter case apart; elsewhere this would overwrite maze.twl
    // and leave one file.
    WriteText(dir.File("Maze.twl"), "upper");
    fs::create_hard_link(dir.Path() / "maze.twl", dir.Path() / "hard.twl");
    fs::create_symlink("maze.twl", dir.Path() / "soft.twl");
    fs::create_directory(dir.Path() / "sub");

    struct Case {
        std::string first;
        std::string second;
        bool same;
    };
    // The gone.twl rows have no file to identify, so there the answer has to come from the paths:
    // "sub/../gone.twl" matches "gone.twl", but "Gone.twl" does not.
    const Case cases[] = {
        {root + "/maze.twl", root + "/maze.twl", true},
        {root + "/maze.twl", root + "/hard.twl", true},
        {root + "/maze.twl", root + "/soft.twl", true},
        {root + "/maze.twl", root + "/sub/../maze.twl", true},
        // Names that differ in letter case are two files, present or not.
        {root + "/maze.twl", root + "/Maze.twl", false},
        {root + "/gone.twl", root + "/Gone.twl", false},
        {root + "/gone.twl", root + "/sub/../gone.twl", true},
        {root + "/gone.twl", root + "/maze.twl", false},
        {root + "/gone.twl", root + "/other.twl", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::IsSameFile(c.first, c.second), c.same) << c.first << " / " << c.second;
        // The answer must not depend on the order of the arguments, which matters most when only
        // one of the files exists.
        EXPECT_EQ(fw::IsSameFile(c.second, c.first), c.same) << c.second << " / " << c.first;
    }
}

}  // namespace
