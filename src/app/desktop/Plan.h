#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// The registration's plan: whom and what it is for, and the planners, each of which adds the
// files of one kind before anything is written.
namespace desktop {

struct Tool;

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

// One file of the registration.
struct PlannedFile {
    std::filesystem::path path;
    std::string bytes;
    bool keepExisting = false;   // written only where there is no file yet
    const Tool* tool = nullptr;  // whose cache covers it
    bool absent = false;         // must not be there: removed where it is
};

// What the planners need to know. The files go under the settings' data home; without one
// their paths are relative.
struct Context {
    const Settings& settings;
    bool extensionFree;               // no other type claims "*.twl"
    std::filesystem::path templates;  // empty when there is no templates folder to use
    bool installation = false;        // the system-wide files, not the user's
};

// A planner adds its files.
using Planner = void (*)(const Context&, std::vector<PlannedFile>&);

// The MIME package of the map type, globbing "*.twl" only while the extension is free.
void PlanMimePackage(const Context& context, std::vector<PlannedFile>& files);
// The desktop entry, which starts the program for a map.
void PlanDesktopEntry(const Context& context, std::vector<PlannedFile>& files);
// The thumbnailer entry: in an installation always; for the user only where a sandboxed
// thumbnail factory can run the thumbnailer and no installed package has an entry, else
// the user's entry is planned absent.
void PlanThumbnailerEntry(const Context& context, std::vector<PlannedFile>& files);
// The hicolor icons of the program and of the map type, in every size.
void PlanIcons(const Context& context, std::vector<PlannedFile>& files);
// A clear map in the templates folder, while the extension is free; kept where one exists.
void PlanTemplate(const Context& context, std::vector<PlannedFile>& files);

// Every file of the registration, in the order written.
inline constexpr std::array<Planner, 5> kPlanners{{
    &PlanMimePackage,
    &PlanDesktopEntry,
    &PlanThumbnailerEntry,
    &PlanIcons,
    &PlanTemplate,
}};

}  // namespace desktop
