// The desktop entry, by which the desktop lists the program and starts it for a map.
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "CacheTools.h"
#include "CommandWord.h"
#include "Desktop.h"
#include "KeyFile.h"
#include "Names.h"
#include "Plan.h"

namespace fs = std::filesystem;

namespace desktop {

void PlanDesktopEntry(const Context& context, std::vector<PlannedFile>& files) {
    const Settings& settings = context.settings;
    const std::optional<std::string> program = CommandWord(settings.programPath, &DesktopQuoted);
    if (!program || !IsPlainText(settings.windowClass)) {
        return;  // a path the entry cannot carry safely: better no entry than a wrong one
    }
    // %f: the desktop starts one program per file. The program opens the one file named on
    // its command line, so a list of files in one start would open only the first.
    const std::array<Key, 15> keys{{
        {"Type", "Application"},
        {"Version", "1.4"},
        {"Name", "Tarnwell"},
        {"GenericName", kGenericName.english},
        {"GenericName[ja]", kGenericName.japanese},
        {"Comment", kSummary.english},
        {"Comment[ja]", kSummary.japanese},
        {"Keywords", kKeywords.english},
        {"Keywords[ja]", kKeywords.japanese},
        {"Exec", *program + " %f"},
        {"MimeType", MimeTypeList()},
        {"Icon", kApplicationId},
        {"StartupWMClass", KeyFileString(settings.windowClass)},
        {"Terminal", "false"},
        {"Categories", kCategories},
    }};
    std::string entry = KeyFile("Desktop Entry", keys);
    const fs::path path =
        settings.dataHome / "applications" / (std::string(kApplicationId) + ".desktop");
    files.push_back({path, std::move(entry), false, kDesktopCache});
}

}  // namespace desktop
