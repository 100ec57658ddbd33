/*
 * Works out the user's folders from environment variables, the password database and
 * user-dirs.dirs. SettingsFromEnvironment comes first, since TemplatesFolder needs the home and
 * configHome it fills in. A folder that cannot be determined is left as an empty path rather than
 * reported as an error, and callers test for that.
 */
#include "XdgFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "FileText.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

constexpr std::string_view kDefaultDataDirs = "/usr/local/share:/usr/share";

// Null, empty and relative values all give the fallback.
fs::path AbsoluteOr(const char* value, const fs::path& fallback) {
    if (value != nullptr && value[0] == '/') {
        return value;
    }
    return fallback;
}

// The strings of `entry` point into `buffer`, so the result has to be a path of its own before the
// function returns. An entry too large for the buffer makes the lookup fail and gives an empty
// path.
fs::path HomeOfUser() {
    std::array<char, 4096> buffer{};
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return {};
    }
    return AbsoluteOr(found->pw_dir, {});
}

// The value of one XDG_TEMPLATES_DIR line of user-dirs.dirs (shell syntax: a double-quoted
// absolute path or one starting "$HOME"), or nothing for any other line.
std::optional<fs::path> TemplatesAssignment(std::string_view line, const fs::path& home) {
    constexpr std::string_view kName = "XDG_TEMPLATES_DIR";
    constexpr std::string_view kHome = "$HOME";
    auto skipBlanks = [&line] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
    };
    skipBlanks();
    if (!line.starts_with(kName)) {
        return std::nullopt;
    }
    line.remove_prefix(kName.size());
    skipBlanks();
    if (!line.starts_with("=")) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    skipBlanks();
    if (!line.starts_with("\"")) {
        return std::nullopt;
    }
    line.remove_prefix(1);
    const bool underHome = line.starts_with(kHome);
    if (underHome) {
        line.remove_prefix(kHome.size());
        // Rejects a longer variable name such as "$HOMEDIR", while "$HOME" alone is accepted and
        // yields the home folder itself.
        if (!line.starts_with("/") && !line.starts_with("\"")) {
            return std::nullopt;
        }
    } else if (!line.starts_with("/")) {
        return std::nullopt;
    }
    std::string value;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            // Joined as text because `value` starts with a slash, and the path operator / would
            // drop the home folder before it. With home /home/u, the line
            // XDG_TEMPLATES_DIR="$HOME/Templates" leaves "/Templates" in `value` and gives
            // /home/u/Templates.
            return underHome ? fs::path(home.string() + value) : fs::path(value);
        }
        // A backslash is dropped and the character after it taken literally, so an escaped quote
        // does not end the value.
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
        }
        value += line[i];
    }
    return std::nullopt;  // no closing quote
}

}  // namespace

Settings SettingsFromEnvironment(const Environment& env) {
    Settings settings;
    settings.home = AbsoluteOr(env("HOME"), {});
    if (settings.home.empty()) {
        settings.home = HomeOfUser();
    }
    const bool hasHome = !settings.home.empty();
    // Without any home folder and without XDG_DATA_HOME this stays empty, which makes
    // Registration::Run do nothing.
    settings.dataHome =
        AbsoluteOr(env("XDG_DATA_HOME"), hasHome ? settings.home / ".local" / "share" : fs::path());
    settings.configHome =
        AbsoluteOr(env("XDG_CONFIG_HOME"), hasHome ? settings.home / ".config" : fs::path());
    const char* dirs = env("XDG_DATA_DIRS");
    // An empty variable counts as unset and gets the default list.
    ForEachPart(dirs != nullptr && dirs[0] != '\0' ? dirs : kDefaultDataDirs, ':',
                [&settings](std::string_view dir) {
                    if (dir.starts_with('/')) {
                        settings.dataDirs.emplace_back(dir);
                    }
                });
    return settings;
}

fs::path TemplatesFolder(const Settings& settings) {
    const std::optional<std::string> text =
        settings.configHome.empty() ? std::nullopt
                                    : RegularFileText(settings.configHome / "user-dirs.dirs");
    if (!text) {
        return {};
    }
    std::optional<fs::path> folder;
    ForEachPart(*text, '\n', [&](std::string_view line) {
        if (auto assigned = TemplatesAssignment(line, settings.home)) {
            folder = std::move(assigned);  // as in the shell, the last assignment holds
        }
    });
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so a link to the home folder also
    // counts as home.
    if (!folder || !fs::is_directory(*folder, ec) || fs::equivalent(*folder, settings.home, ec)) {
        return {};
    }
    return *folder;
}

}  // namespace desktop
