#pragma once

#include <filesystem>

#include "Plan.h"

namespace desktop {

// The folders the XDG base-directory rules give for `env`: relative values are ignored,
// unset ones default under $HOME (or, without one, the user's home folder in the password
// database); the data folders default to /usr/local/share and /usr/share. Program path,
// window class and runner are left empty.
Settings SettingsFromEnvironment(const Environment& env);

// The user's templates folder: set in user-dirs.dirs, existing, and not the home folder
// (which is how a user switches it off). Empty when there is none.
std::filesystem::path TemplatesFolder(const Settings& settings);

}  // namespace desktop
