#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace desktop {

// Starts `program` (an absolute path) with `arguments`.
using Runner =
    std::function<void(const std::string& program, const std::vector<std::string>& arguments)>;
// Looks up an environment variable: its value, or null when it is not set.
using Environment = std::function<const char*(const char* name)>;

// Whom and what a registration is for. Programs are named by an absolute path, or by a file
// name alone that the desktop looks up on PATH.
struct Settings {
    std::string programPath;      // the desktop entry starts it
    std::string thumbnailerPath;  // an executable file; empty or missing: no entry for it
    // All that a sandboxed thumbnail factory shows its thumbnailers of the file system:
    // the user's entry is written only for a thumbnailer that lies there.
    std::filesystem::path sandboxVisible = "/usr";
    std::string windowClass;  // the class (WM_CLASS) of the program's windows
    std::filesystem::path home;
    std::filesystem::path dataHome;               // the user's XDG data folder
    std::vector<std::filesystem::path> dataDirs;  // the system's XDG data folders
    std::filesystem::path configHome;             // holds user-dirs.dirs
    Runner runner;
};

}  // namespace desktop
