#pragma once

#include <array>
#include <string>
#include <vector>

#include "Plan.h"

// The desktop's cache tools, which the registration runs after a change.
namespace desktop {

// The cache tools in the order they run.
inline constexpr const char* kMimeTool = "update-mime-database";
inline constexpr const char* kDesktopTool = "update-desktop-database";

// A cache tool, the folder under the data home it rebuilds, and the cache it writes there.
struct Tool {
    const char* program;
    const char* folder;
    const char* cache;
};

inline constexpr std::array<Tool, 2> kTools{{
    {kMimeTool, "mime", "mime.cache"},
    {kDesktopTool, "applications", "mimeinfo.cache"},
}};
inline constexpr const Tool* kMimeCache = &kTools[0];
inline constexpr const Tool* kDesktopCache = &kTools[1];

// Runs, with the settings' runner, each installed tool that has to rebuild its cache: one
// of its files was just written (`written` runs beside `files`), or the cache is missing or
// older than one of them (a run that was cut short). Adds each tool started to `toolsRun`;
// a tool that cannot be started leaves its cache as it is.
void RunTools(const Settings& settings, const std::vector<PlannedFile>& files,
              const std::vector<bool>& written, std::vector<std::string>& toolsRun);

// Runs a tool, its output discarded, and waits for its end (ten seconds at most).
Runner WaitingRunner();

}  // namespace desktop
