#include "framework/PathName.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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
    const Case cases[] = {
        {"/maps/maze.twl", "/maps"}, {"/maze.twl", "/"},           {"maze.twl", "."},
        {"maps/maze.twl", "maps"},   {"/maps//maze.twl", "/maps"}, {"//maze.twl", "/"},
        {"/a/b/迷路 1.twl", "/a/b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::FolderOf(c.path), c.folder) << c.path;
    }
}

TEST(PathName, ResolveLinksFollowsTheLastComponentToTheEnd) {
    const TempDir dir;
    const std::string root = dir.Path().string();
    fs::create_directories(dir.Path() / "real" / "sub");
    WriteText(dir.File("real/迷路 1.twl"), "x");
    fs::create_symlink("real/迷路 1.twl", dir.Path() / "relative.twl");
    fs::create_symlink(dir.File("relative.twl"), dir.Path() / "absolute-to-link.twl");
    fs::create_symlink("../迷路 1.twl", dir.Path() / "real" / "sub" / "up.twl");
    fs::create_symlink("missing/later.twl", dir.Path() / "dangling.twl");
    fs::create_symlink("loop-b", dir.Path() / "loop-a");
    fs::create_symlink("loop-a", dir.Path() / "loop-b");

    struct Case {
        std::string path;
        std::string resolved;
    };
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
    EXPECT_TRUE(cycle == root + "/loop-a" || cycle == root + "/loop-b") << cycle;
}

TEST(PathName, ResolveLinksMakesARelativePathAbsolute) {
    const TempDir dir;
    WriteText(dir.File("maze.twl"), "x");
    fs::create_symlink("maze.twl", dir.Path() / "link.twl");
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
    WriteText(dir.File("Maze.twl"), "upper");
    fs::create_hard_link(dir.Path() / "maze.twl", dir.Path() / "hard.twl");
    fs::create_symlink("maze.twl", dir.Path() / "soft.twl");
    fs::create_directory(dir.Path() / "sub");

    struct Case {
        std::string first;
        std::string second;
        bool same;
    };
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
        EXPECT_EQ(fw::IsSameFile(c.second, c.first), c.same) << c.second << " / " << c.first;
    }
}

}  // namespace
