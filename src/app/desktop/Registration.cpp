/*
 * Turns settings into planned files and carries the plan out. The planners in kPlanners append
 * their entries to one list; InstalledFiles hands those entries back as paths and bytes, while Run
 * passes them to Store one at a time and then gives the list and the outcome of each entry to
 * RunTools. Planning ends before storing begins, so no planner sees a half-renewed registration.
 */
#include "Registration.h"

#include <cstdlib>

#include "CacheTools.h"
#include "Desktop.h"
#include "MimeGlobs.h"
#include "Names.h"
#include "Store.h"
#include "XdgFolders.h"

namespace fs = std::filesystem;

namespace desktop {

Registration::Registration(Settings settings) : m_settings(std::move(settings)) {}

Registration Registration::ForProgram(std::string programPath, std::string windowClass) {
    Settings settings = SettingsFromEnvironment(&std::getenv);
    // Has to come before programPath is moved from: /opt/x/bin/app gives the folder /opt/x/bin, to
    // which the thumbnailer's name is added.
    settings.thumbnailerPath = (fs::path(programPath).parent_path() / kThumbnailerName).string();
    settings.programPath = std::move(programPath);
    settings.windowClass = std::move(windowClass);
    settings.runner = WaitingRunner();
    return Registration(std::move(settings));
}

std::vector<Registration::InstalledFile> Registration::InstalledFiles() {
    // A program started by its file name has that as its window class.
    Settings settings;
    settings.programPath = kProgramName;
    settings.thumbnailerPath = kThumbnailerName;
    settings.windowClass = kProgramName;
    // With dataHome left empty the planned paths come out relative, and the empty templates folder
    // makes PlanTemplate add nothing.
    const Context context{settings, true, {}, true};
    std::vector<PlannedFile> planned;
    for (const Planner plan : kPlanners) {
        plan(context, planned);
    }
    std::vector<InstalledFile> files;
    for (PlannedFile& file : planned) {
        if (!file.absent) {
            files.emplace_back(std::move(file.path), std::move(file.bytes));
        }
    }
    return files;
}

Registration::Result Registration::Run() const noexcept {
    Result result;
    try {
        if (m_settings.dataHome.empty()) {
            return result;
        }
        const Context context{m_settings, !ExtensionClaimedElsewhere(m_settings),
                              TemplatesFolder(m_settings)};
        std::vector<PlannedFile> files;
        for (const Planner plan : kPlanners) {
            try {
                plan(context, files);
            } catch (...) {
                // A planner that fails is left out; the others still go ahead.
            }
        }
        // Matches `files` by index; an entry stays false when Store had nothing to change or
        // raised.
        std::vector<bool> written(files.size(), false);
        for (std::size_t i = 0; i < files.size(); ++i) {
            try {
                written[i] = Store(files[i]);
            } catch (...) {
                // A file that cannot be written stays as it was.
            }
            if (written[i]) {
                (files[i].absent ? result.removed : result.written).push_back(files[i].path);
            }
        }
        RunTools(m_settings, files, written, result.toolsRun);
    } catch (...) {
        // Start-up goes on whatever happened here.
    }
    return result;
}

}  // namespace desktop

// The closure owns its Registration. The environment is read here, when the job is made, not when
// it runs.
std::function<void()> DesktopRegistrationJob(std::string programPath, std::string windowClass) {
    return [registration = desktop::Registration::ForProgram(
                std::move(programPath), std::move(windowClass))] { registration.Run(); };
}
