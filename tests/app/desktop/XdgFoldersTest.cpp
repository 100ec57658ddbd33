// The folders the registration takes from the environment and from user-dirs.dirs.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/MapBytes.h"
#include "support/TempDir.h"

#include "RegistrationFixture.h"

namespace desktoptest {
namespace {

// Every entry under `root`, folders too, relative to it.
std::set<fs::path> Listing(const fs::path& root) {
    std::set<fs::path> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        entries.insert(entry.path().lexically_relative(root));
    }
    return entries;
}

TEST_F(DesktopRegistrationTest, TheTemplateGoesToTheUsersTemplatesFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> userDirs;  // @ROOT@ stands for the test's folder
        std::vector<std::string> folders;     // created under the test's folder
        std::optional<std::string> where;     // the template's folder; none: no template
    };
    const Case cases[] = {
        {"no user-dirs.dirs", std::nullopt, {"home/Templates"}, std::nullopt},
        {"under home",
         R"(XDG_TEMPLATES_DIR="$HOME/Templates")",
         {"home/Templates"},
         "home/Templates"},
        {"folder missing", R"(XDG_TEMPLATES_DIR="$HOME/Templates")", {}, std::nullopt},
        {"home itself", R"(XDG_TEMPLATES_DIR="$HOME/")", {}, std::nullopt},
        {"home without slash", R"(XDG_TEMPLATES_DIR="$HOME")", {}, std::nullopt},
        {"home through a dot", R"(XDG_TEMPLATES_DIR="$HOME/.")", {}, std::nullopt},
        {"absolute",
         R"(XDG_TEMPLATES_DIR="@ROOT@/テンプレート")",
         {"テンプレート"},
         "テンプレート"},
        {"last of several",
         "# XDG_TEMPLATES_DIR=\"$HOME/Commented\"\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_TEMPLATES_DIR=\"$HOME/Old\"\n"
         "  XDG_TEMPLATES_DIR = \"$HOME/ひな形\"\n",
         {"home/Commented", "home/Desktop", "home/Old", "home/ひな形"},
         "home/ひな形"},
        {"escaped quotes",
         R"(XDG_TEMPLATES_DIR="$HOME/say \"hi\"")",
         {R"(home/say "hi")"},
         R"(home/say "hi")"},
        {"relative", R"(XDG_TEMPLATES_DIR="Templates")", {"home/Templates"}, std::nullopt},
    };
    m_settings.runner = nullptr;
    fs::create_directories(m_settings.configHome);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TempDir root;
        m_settings.home = root.Path() / "home";
        fs::create_directories(m_settings.home);
        for (const std::string& folder : c.folders) {
            fs::create_directories(root.Path() / folder);
        }
        fs::remove(m_settings.configHome / "user-dirs.dirs");
        if (c.userDirs) {
            std::string text = *c.userDirs;
            if (const std::size_t at = text.find("@ROOT@"); at != std::string::npos) {
                text.replace(at, 6, root.Path().string());
            }
            WriteText((m_settings.configHome / "user-dirs.dirs").string(), text + "\n");
        }
        std::set<fs::path> expected = Listing(root.Path());

        Run();
        if (c.where) {
            const fs::path made = fs::path(*c.where) / kTemplate;
            expected.insert(made);
            EXPECT_EQ(ReadText((root.Path() / made).string()), AsText(testsupport::MapBytes({})));
        }
        EXPECT_EQ(Listing(root.Path()), expected);
    }
}

TEST(DesktopRegistrationSettingsTest, FoldersFollowTheBaseDirectoryRules) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* dataHome;
        std::vector<fs::path> dataDirs;
        const char* configHome;
    };
    const Case cases[] = {
        {{{"HOME", "/home/u"}},
         "/home/u/.local/share",
         {"/usr/local/share", "/usr/share"},
         "/home/u/.config"},
        {{{"HOME", "/home/u"},
          {"XDG_DATA_HOME", "/d"},
          {"XDG_CONFIG_HOME", "/c"},
          {"XDG_DATA_DIRS", "/a:/b/"}},
         "/d",
         {"/a", "/b/"},
         "/c"},
        {{{"HOME", "/home/u"},
          {"XDG_DATA_HOME", "rel"},
          {"XDG_CONFIG_HOME", ""},
          {"XDG_DATA_DIRS", "rel:/a::"}},
         "/home/u/.local/share",
         {"/a"},
         "/home/u/.config"},
        {{{"HOME", "/home/u"}, {"XDG_DATA_DIRS", ""}},
         "/home/u/.local/share",
         {"/usr/local/share", "/usr/share"},
         "/home/u/.config"},
    };
    for (const Case& c : cases) {
        const desktop::Settings settings =
            desktop::SettingsFromEnvironment([&c](const char* name) -> const char* {
                const auto found = c.env.find(name);
                return found == c.env.end() ? nullptr : found->second.c_str();
            });
        EXPECT_EQ(settings.home, "/home/u");
        EXPECT_EQ(settings.dataHome, c.dataHome);
        EXPECT_EQ(settings.dataDirs, c.dataDirs);
        EXPECT_EQ(settings.configHome, c.configHome);
    }
}

}  // namespace
}  // namespace desktoptest
