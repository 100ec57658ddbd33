// The search for a program on PATH, as the registration looks up the desktop's tools and a
// thumbnailer named by its file name.
#include "app/desktop/ExecutableSearch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Folders that hold a "tool" of every kind the search meets, and a current folder that
// holds an executable one too.
class ExecutableSearchTest : public ::testing::Test {
  protected:
    ExecutableSearchTest() : m_previous(fs::current_path()) {
        Tool("plain", 0644);
        Tool("runs", 0755);
        Tool("current", 0755);
        Tool("relative", 0755);
        fs::create_directories(m_dir.Path() / "folder" / "tool");
        fs::create_directories(m_dir.Path() / "link");
        fs::create_symlink(m_dir.Path() / "runs" / "tool", m_dir.Path() / "link" / "tool");
        fs::create_directories(m_dir.Path() / "dangling");
        fs::create_symlink(m_dir.Path() / "none", m_dir.Path() / "dangling" / "tool");
        fs::current_path(m_dir.Path() / "current");
    }
    ~ExecutableSearchTest() override { fs::current_path(m_previous); }

    std::string In(const std::string& folder) const { return (m_dir.Path() / folder).string(); }

  private:
    void Tool(const std::string& folder, mode_t mode) const {
        fs::create_directories(m_dir.Path() / folder);
        const std::string tool = (m_dir.Path() / folder / "tool").string();
        testsupport::WriteText(tool, "#!/bin/sh\n");
        ::chmod(tool.c_str(), mode);
    }

    testsupport::TempDir m_dir;
    fs::path m_previous;
};

TEST_F(ExecutableSearchTest, FindsTheFirstExecutableRegularFileOnThePath) {
    struct Case {
        std::string path;
        std::optional<std::string> found;
    };
    // Folders joined by ":"; GCC 12 mistakes concatenations that begin with a literal for
    // overlapping copies.
    auto path = [](std::initializer_list<std::string> folders) {
        std::string joined;
        for (const std::string& folder : folders) {
            if (&folder != folders.begin()) {
                joined.append(":");
            }
            joined.append(folder);
        }
        return joined;
    };
    const Case cases[] = {
        {path({In("plain"), In("runs")}), In("runs") + "/tool"},
        {path({In("folder"), In("runs")}), In("runs") + "/tool"},
        {path({In("dangling"), In("runs")}), In("runs") + "/tool"},
        {path({In("link"), In("runs")}), In("link") + "/tool"},
        {path({In("runs") + "/", In("link")}), In("runs") + "/tool"},
        {In("runs") + "/../runs", In("runs") + "/../runs/tool"},
        // An empty folder is no current folder, leading, inner or trailing.
        {"", std::nullopt},
        {path({"", In("plain")}), std::nullopt},
        {path({In("plain"), "", In("folder")}), std::nullopt},
        {path({In("plain"), ""}), std::nullopt},
        // A relative folder lies in the current one.
        {"../relative", In("current") + "/../relative/tool"},
        {".", In("current") + "/./tool"},
        {In("plain"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(desktop::FindExecutable("tool", c.path.c_str()), c.found);
    }
}

TEST(ExecutableSearchDefaultTest, WithoutPathTheSystemsDefaultPathIsSearched) {
    // The C library's default path begins with /usr/bin, which has a shell on every system
    // whose /bin is a link to it, as on Debian since 12.
    EXPECT_EQ(desktop::FindExecutable("sh", nullptr), std::optional<std::string>("/usr/bin/sh"));
    EXPECT_EQ(desktop::FindExecutable("no-such-program-anywhere", nullptr), std::nullopt);
}

}  // namespace
