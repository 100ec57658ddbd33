// What a later run renews, and what it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RegistrationFixture.h"

namespace desktoptest {
namespace {

// Every file under `root` with its modification time.
std::map<fs::path, fs::file_time_type> Stamps(const fs::path& root) {
    std::map<fs::path, fs::file_time_type> stamps;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            stamps[entry.path()] = entry.last_write_time();
        }
    }
    return stamps;
}

// What a run finds changed since the last one, and what it then writes and runs.
TEST_F(DesktopRegistrationTest, ALaterRunRenewsOnlyWhatChanged) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::set<std::string> written;  // relative to the data home
        std::vector<std::string> tools;
    };
    const std::string icon = "icons/hicolor/48x48/apps/" + kId + ".png";
    const Case cases[] = {
        {"nothing", [] {}, {}, {}},
        {"program moved",
         [this] { m_settings.programPath = "/usr/games/tarnwell"; },
         {kEntry},
         {desktop::kDesktopTool}},
        {"package edited",
         [this] { WriteText(Data(kPackage).string(), "<mime-info/>"); },
         {kPackage},
         {desktop::kMimeTool}},
        {"icon removed", [this, &icon] { fs::remove(Data(icon)); }, {icon}, {}},
        {"thumbnailer entry edited",
         [this] { WriteText(Data(kThumbnailer).string(), "[Thumbnailer Entry]\n"); },
         {kThumbnailer},
         {}},
        {"mime cache lost",
         [this] { fs::remove(Data("mime/mime.cache")); },
         {},
         {desktop::kMimeTool}},
        {"desktop cache lost",
         [this] { fs::remove(Data("applications/mimeinfo.cache")); },
         {},
         {desktop::kDesktopTool}},
    };
    const fs::path templates = UseTemplates();
    UseThumbnailer("bin");
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_settings.programPath = TARNWELL_PROGRAM;
        m_settings.dataHome = m_dir.Path() / ("data" + std::to_string(++row));
        fs::remove(templates / kTemplate);
        ASSERT_EQ(Run().toolsRun.size(), 2U);
        const auto before = Stamps(m_dir.Path());
        c.change();
        const auto changed = Stamps(m_dir.Path());

        const desktop::Registration::Result result = Run();
        std::set<std::string> written;
        for (const fs::path& path : result.written) {
            written.insert(path.lexically_relative(m_settings.dataHome).string());
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(result.toolsRun, c.tools);
        if (c.written.empty() && c.tools.empty()) {
            EXPECT_EQ(Stamps(m_dir.Path()), before);
        }
        // Beyond the files renewed, only the caches of the tools that ran may change.
        auto ranTool = [&c](const char* tool) {
            return std::find(c.tools.begin(), c.tools.end(), tool) != c.tools.end();
        };
        for (const auto& [path, stamp] : changed) {
            const std::string relative = path.lexically_relative(m_settings.dataHome).string();
            const bool mimeCache =
                relative.starts_with("mime/") && !relative.starts_with("mime/packages/");
            const bool rebuilt =
                (mimeCache && ranTool(desktop::kMimeTool)) ||
                (relative == "applications/mimeinfo.cache" && ranTool(desktop::kDesktopTool));
            if (written.count(relative) == 0 && !rebuilt) {
                EXPECT_EQ(fs::last_write_time(path), stamp) << path;
            }
        }
    }
}

TEST_F(DesktopRegistrationTest, TheUsersOwnTemplateIsKept) {
    const fs::path templates = UseTemplates();
    const std::string mine = (templates / kTemplate).string();
    WriteText(mine, "the user's own");
    const desktop::Registration::Result result = Run();
    EXPECT_EQ(ReadText(mine), "the user's own");
    for (const fs::path& path : result.written) {
        EXPECT_NE(path.parent_path(), templates);
    }
    // Nor is anything that merely has the name, such as a link pointing nowhere.
    fs::remove(mine);
    fs::create_symlink(m_dir.File("nowhere"), mine);
    Run();
    EXPECT_TRUE(fs::is_symlink(mine));
    EXPECT_FALSE(fs::exists(m_dir.File("nowhere")));
}

}  // namespace
}  // namespace desktoptest
