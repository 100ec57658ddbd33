#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/CacheTools.h"
#include "app/desktop/Desktop.h"
#include "app/desktop/Names.h"
#include "app/desktop/Registration.h"
#include "app/desktop/XdgFolders.h"
#include "support/ChildProcess.h"
#include "support/OrphanAdoption.h"
#include "support/TempDir.h"

// What the tests of the desktop registration share: the files it writes, and a fixture that
// registers in throwaway XDG folders and asks the desktop's own tools about the result.
namespace desktoptest {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

inline const std::string kId = kApplicationId;
inline const std::string kEntry = "applications/" + kId + ".desktop";
inline const std::string kPackage = "mime/packages/" + kId + ".xml";
inline const std::string kThumbnailer = "thumbnailers/" + kId + ".thumbnailer";
inline const std::string kTemplate = "Tarnwell.Document.twl";
inline constexpr const char* kMimeType = "application/x-tarnwell-map";

inline std::string AsText(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class DesktopRegistrationTest : public ::testing::Test {
  protected:
    DesktopRegistrationTest() {
        fs::create_directories(Home());
        m_settings.programPath = TARNWELL_PROGRAM;
        m_settings.windowClass = "tarnwell";
        m_settings.home = Home();
        m_settings.dataHome = Home() / ".local" / "share";
        // The system's data folders: one of the test's own, so that nothing the machine has
        // installed (this program's own package, whose thumbnailer entry makes the user's
        // unneeded) changes what is written.
        m_settings.dataDirs = {m_dir.Path() / "system"};
        m_settings.configHome = Home() / ".config";
        // The thumbnailers these tests make lie in their folder: as if it were /usr.
        m_settings.sandboxVisible = m_dir.Path();
        // The tools run to their end, so that a test sees what they made.
        m_settings.runner = [](const std::string& program,
                               const std::vector<std::string>& arguments) {
            std::vector<std::string> argv{program};
            argv.insert(argv.end(), arguments.begin(), arguments.end());
            std::vector<std::string> environment;
            for (char** variable = environ; *variable != nullptr; ++variable) {
                environment.emplace_back(*variable);
            }
            ChildProcess::Run(argv, environment, {}, ChildProcess::Output::discarded);
        };
    }

    fs::path Home() const { return m_dir.Path() / "home"; }

    // The built thumbnailer, copied into `folder` under the test's folder and named in the
    // settings.
    fs::path UseThumbnailer(const std::string& folder) {
        const fs::path thumbnailer = m_dir.Path() / folder / desktop::kThumbnailerName;
        fs::create_directories(thumbnailer.parent_path());
        fs::copy_file(TARNWELL_THUMBNAILER, thumbnailer);
        m_settings.thumbnailerPath = thumbnailer.string();
        return thumbnailer;
    }
    fs::path Data(const std::string& relative) const { return m_settings.dataHome / relative; }
    desktop::Registration::Result Run() const { return desktop::Registration(m_settings).Run(); }

    // A templates folder under the home folder, named in user-dirs.dirs.
    fs::path UseTemplates(const std::string& name = "Templates") {
        fs::create_directories(Home() / name);
        fs::create_directories(m_settings.configHome);
        WriteText((m_settings.configHome / "user-dirs.dirs").string(),
                  "XDG_TEMPLATES_DIR=\"$HOME/" + name + "\"\n");
        return Home() / name;
    }

    // The environment in which the desktop's tools see this registration and nothing of the
    // user's: no session bus, no display.
    std::vector<std::string> Desktop() const {
        const char* path = std::getenv("PATH");
        return {"HOME=" + Home().string(),
                "XDG_DATA_HOME=" + m_settings.dataHome.string(),
                "XDG_CONFIG_HOME=" + m_settings.configHome.string(),
                "XDG_DATA_DIRS=/usr/share",
                "PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin"),
                "QT_QPA_PLATFORM=offscreen"};
    }

    // What file managers take the file for: GIO's content type, as `gio info` shows it; or
    // all that gio said when it shows none.
    std::string ContentType(const std::string& path) const {
        const std::string key = "standard::content-type: ";
        const std::string output =
            ChildProcess::Run({"gio", "info", "-a", "standard::content-type", path}, Desktop())
                .output;
        const std::size_t at = output.find(key);
        if (at == std::string::npos) {
            return output;
        }
        const std::size_t from = at + key.size();
        return output.substr(from, output.find('\n', from) - from);
    }

    testsupport::TempDir m_dir;
    desktop::Settings m_settings;
    // Ends before the folder goes: what the desktop's tools started, the program a launcher
    // started and the cache tools that program started in turn, none of them this process's
    // children until their parents end.
    testsupport::OrphanAdoption m_adoption;
};

}  // namespace desktoptest
