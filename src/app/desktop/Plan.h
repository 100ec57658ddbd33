#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "RegistrationSettings.h"

// The registration as rows, each of which plans its files before anything is written.
namespace desktop {

struct Tool;

// One file of the registration.
struct PlannedFile {
    std::filesystem::path path;
    std::string bytes;
    bool keepExisting = false;   // written only where there is no file yet
    const Tool* tool = nullptr;  // whose cache covers it
    bool absent = false;         // must not be there: removed where it is
};

// What the rows of the registration need to know before they are planned. The files go
// under the settings' data home; without one their paths are relative.
struct Context {
    const Settings& settings;
    bool extensionFree;               // no other type claims "*.twl"
    std::filesystem::path templates;  // empty when there is no templates folder to use
    bool installation = false;        // the system-wide files, not the user's
};

// The rows: each adds its files.
using Planner = void (*)(const Context&, std::vector<PlannedFile>&);

// The MIME package of the map type, globbing "*.twl" only while the extension is free.
void PlanMimePackage(const Context& context, std::vector<PlannedFile>& files);
// The desktop entry, which starts the program for a map.
void PlanDesktopEntry(const Context& context, std::vector<PlannedFile>& files);
// The thumbnailer entry: in an installation always; for the user only where a sandboxed
// thumbnail factory can run the thumbnailer and no installed package has an entry, else
// the user's entry is planned absent.
void PlanThumbnailer(const Context& context, std::vector<PlannedFile>& files);
// The hicolor icons of the program and of the map type, in every size.
void PlanIcons(const Context& context, std::vector<PlannedFile>& files);
// A clear map in the templates folder, while the extension is free; kept where one exists.
void PlanTemplate(const Context& context, std::vector<PlannedFile>& files);

// Every file of the registration, in the order written.
inline constexpr std::array<Planner, 5> kPlanners{{
    &PlanMimePackage,
    &PlanDesktopEntry,
    &PlanThumbnailer,
    &PlanIcons,
    &PlanTemplate,
}};

}  // namespace desktop
