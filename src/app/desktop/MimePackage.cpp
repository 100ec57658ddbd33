// The MIME package of the map type (shared-mime-info's XML), from which the desktop's MIME
// database learns the type, its comment, its icon and, while no other type claims it, its glob.
#include <string>
#include <utility>

#include "CacheTools.h"
#include "Desktop.h"
#include "Names.h"
#include "Plan.h"

namespace fs = std::filesystem;

namespace desktop {

void PlanMimePackage(const Context& context, std::vector<PlannedFile>& files) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    xml += "  <mime-type type=\"" + std::string(kMapMimeType) + "\">\n";
    xml += "    <comment>" + std::string(kTypeComment) + "</comment>\n";
    xml += "    <icon name=\"" + std::string(kApplicationId) + std::string(kDocumentIconSuffix) +
           "\"/>\n";
    if (context.extensionFree) {
        xml += "    <glob pattern=\"" + std::string(kExtensionGlob) + "\"/>\n";
    }
    xml += "  </mime-type>\n</mime-info>\n";
    const fs::path path =
        context.settings.dataHome / "mime" / "packages" / (std::string(kApplicationId) + ".xml");
    files.push_back({path, std::move(xml), false, kMimeCache});
}

}  // namespace desktop
