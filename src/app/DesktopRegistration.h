#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "desktop/CacheTools.h"
#include "desktop/MapType.h"
#include "desktop/RegistrationSettings.h"

// The program's registration with the user's desktop, renewed at every start: the map file
// type (a shared-mime-info package, globbing "*.twl" while no other type claims it), the
// desktop entry that opens such files in the program, the thumbnailer entry that gives them
// previews in file managers (only where a sandboxed factory can run the thumbnailer and no
// installed package has one), the icons of the program and of the type, and a clear map in
// the user's templates folder for the file manager's New menu.
//
// Each file is written only when its bytes differ from what is there, through a temporary
// file renamed into place; the template only when there is none. After a change (or when a
// cache is missing or older than its inputs) the desktop's cache tools run, where they are
// installed. Nothing fails out of it: a file that cannot be written is left as it is.
class DesktopRegistration {
  public:
    using Runner = desktop::Runner;
    using Environment = desktop::Environment;
    using Settings = desktop::Settings;

    struct Result {
        std::vector<std::filesystem::path> written;  // every file whose content was stored
        std::vector<std::filesystem::path> removed;  // the files that must no longer be there
        std::vector<std::string> toolsRun;           // the tools started, by program name
    };

    // A file of the system-wide registration and its bytes; the path is relative to the
    // data folder (share/) of the installation.
    using InstalledFile = std::pair<std::filesystem::path, std::string>;

    explicit DesktopRegistration(Settings settings);

    // The running program (QCoreApplication must exist) and the thumbnailer beside it, for
    // the user of the process, with the tools run by WaitingRunner.
    static DesktopRegistration ForThisProgram();

    // The files an installation puts under share/: the same rows as the user's registration
    // (no template), naming the installed programs by file name, since the prefix is only
    // known when they are installed.
    static std::vector<InstalledFile> InstalledFiles();

    // The folders the XDG base-directory rules give for `env` (desktop::SettingsFromEnvironment).
    static Settings FromEnvironment(const Environment& env);

    // Runs a tool, its output discarded, and waits for its end (ten seconds at most), so
    // that no cache tool is still writing when the program, which waits for its
    // registration at exit, has ended.
    static Runner WaitingRunner();

    // The type of map files.
    static constexpr const char* kMapMimeType = desktop::kMapMimeType;

    // The file names of the installed editor and of its thumbnailer.
    static constexpr const char* kProgramName = "tarnwell";
    static constexpr const char* kThumbnailerName = "tarnwell-thumbnail";

    // The cache tools in the order they run.
    static constexpr const char* kMimeTool = desktop::kMimeTool;
    static constexpr const char* kDesktopTool = desktop::kDesktopTool;

    // Brings the registration up to date. Never raises.
    Result Run() const noexcept;

    const Settings& GetSettings() const noexcept { return m_settings; }

  private:
    Settings m_settings;
};
