#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Plan.h"

namespace desktop {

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
class Registration {
  public:
    struct Result {
        std::vector<std::filesystem::path> written;  // every file whose content was stored
        std::vector<std::filesystem::path> removed;  // the files that must no longer be there
        std::vector<std::string> toolsRun;           // the tools started, by program name
    };

    // A file of the system-wide registration and its bytes; the path is relative to the
    // data folder (share/) of the installation.
    using InstalledFile = std::pair<std::filesystem::path, std::string>;

    explicit Registration(Settings settings);

    // The program at `programPath` (an absolute path), whose windows have the class
    // `windowClass`, and the thumbnailer beside it, for the user of the process in the
    // folders of its environment, with the tools run by WaitingRunner, so that no cache tool
    // is still writing when the program, which waits for its registration at exit, has ended.
    static Registration ForProgram(std::string programPath, std::string windowClass);

    // The files an installation puts under share/: the same files as the user's registration
    // (no template), naming the installed programs by file name, since the prefix is only
    // known when they are installed.
    static std::vector<InstalledFile> InstalledFiles();

    // Brings the registration up to date. Never raises.
    Result Run() const noexcept;

    const Settings& GetSettings() const noexcept { return m_settings; }

  private:
    Settings m_settings;
};

}  // namespace desktop
