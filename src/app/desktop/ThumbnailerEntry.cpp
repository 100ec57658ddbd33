// The thumbnailer entry, by which the file managers' thumbnail factories make previews of
// maps. The factories find no thumbnailer on their own, and they read the entry again when it
// changes: no cache to rebuild.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "CommandWord.h"
#include "Desktop.h"
#include "ExecutableSearch.h"
#include "KeyFile.h"
#include "Names.h"
#include "Plan.h"
#include "framework/ShellQuoting.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

// Whether `path` is `folder` or lies in it, once every link in either is followed.
bool LiesIn(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    const fs::path root = ec ? fs::path() : fs::canonical(folder, ec);
    if (ec) {
        return false;
    }
    return std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first == root.end();
}

// GNOME's thumbnail factory runs each thumbnailer in a sandbox that shows it the system's
// /usr and nothing else: a thumbnailer elsewhere (a build tree, ~/.local, /opt) cannot be
// found there, and every file it was asked for is recorded as failed.
bool RunsInSandbox(const Settings& settings) {
    const std::string& thumbnailer = settings.thumbnailerPath;
    const std::optional<std::string> found =
        IsPlainName(thumbnailer) ? FindExecutable(thumbnailer, std::getenv("PATH")) : thumbnailer;
    return found && !found->empty() && LiesIn(*found, settings.sandboxVisible);
}

// An installed package's entry in one of the system's data folders serves every user.
bool InstalledSystemWide(const Settings& settings, const fs::path& name) {
    std::error_code ec;
    return std::any_of(settings.dataDirs.begin(), settings.dataDirs.end(),
                       [&](const fs::path& folder) {
                           return fs::is_regular_file(folder / "thumbnailers" / name, ec);
                       });
}

}  // namespace

void PlanThumbnailerEntry(const Context& context, std::vector<PlannedFile>& files) {
    const std::string& thumbnailer = context.settings.thumbnailerPath;
    const std::string name = std::string(kApplicationId) + ".thumbnailer";
    const fs::path path = context.settings.dataHome / "thumbnailers" / name;
    const std::optional<std::string> program = CommandWord(thumbnailer, &fw::ShellQuoted);
    const bool startable = program && IsStartable(thumbnailer);
    if (!context.installation && (!startable || !RunsInSandbox(context.settings) ||
                                  InstalledSystemWide(context.settings, name))) {
        files.push_back({path, {}, false, nullptr, true});
        return;
    }
    if (!startable) {
        return;
    }
    const std::array<Key, 3> keys{{
        {"TryExec", KeyFileString(thumbnailer)},
        {"Exec", *program + " -s %s %i %o"},
        {"MimeType", MimeTypeList()},
    }};
    std::string entry = KeyFile("Thumbnailer Entry", keys);
    files.push_back({path, std::move(entry)});
}

}  // namespace desktop
