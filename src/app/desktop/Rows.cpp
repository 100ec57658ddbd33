// The rows of the registration that hold the map type itself: its MIME package, the desktop
// entry that opens it, and the clear map of the templates folder.
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "CacheTools.h"
#include "CommandWord.h"
#include "KeyFile.h"
#include "MapType.h"
#include "Plan.h"
#include "app/ApplicationId.h"
#include "app/DesktopTexts.h"
#include "framework/Archive.h"
#include "framework/MemoryFile.h"
#include "model/CTarnwellDoc.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

std::string DocumentIconName() {
    return std::string(kApplicationId) + std::string(kDocumentIconSuffix);
}

// The bytes of a new map, as the document stores it.
std::string ClearMapBytes() {
    CTarnwellDoc document;
    fw::MemoryFile file;
    fw::Archive archive(file, fw::Archive::Mode::store);
    document.Serialize(archive);
    archive.Close();
    const std::vector<std::uint8_t>& bytes = file.GetBytes();
    return {bytes.begin(), bytes.end()};
}

}  // namespace

void PlanMimePackage(const Context& context, std::vector<PlannedFile>& files) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + std::string(kMapMimeType) + "\">\n";
    xml += "    <comment>" + std::string(kTypeComment) + "</comment>\n";
    xml += "    <icon name=\"" + DocumentIconName() + "\"/>\n";
    if (context.extensionFree) {
        xml += "    <glob pattern=\"" + std::string(kExtensionGlob) + "\"/>\n";
    }
    xml += "  </mime-type>\n</mime-info>\n";
    const fs::path path =
        context.settings.dataHome / "mime" / "packages" / (std::string(kApplicationId) + ".xml");
    files.push_back({path, std::move(xml), false, kMimeCache});
}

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

void PlanTemplate(const Context& context, std::vector<PlannedFile>& files) {
    // While another type claims the extension, a file made from the template would be of
    // that type.
    if (!context.extensionFree || context.templates.empty()) {
        return;
    }
    files.push_back({context.templates / kTemplateName, ClearMapBytes(), true});
}

}  // namespace desktop
