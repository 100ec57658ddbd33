// The clear map in the user's templates folder, from which the file manager's New menu makes
// a map.
#include <cstdint>
#include <string>

#include "Names.h"
#include "Plan.h"
#include "framework/Archive.h"
#include "framework/MemoryFile.h"
#include "model/CTarnwellDoc.h"

namespace desktop {
namespace {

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

void PlanTemplate(const Context& context, std::vector<PlannedFile>& files) {
    // While another type claims the extension, a file made from the template would be of
    // that type.
    if (!context.extensionFree || context.templates.empty()) {
        return;
    }
    files.push_back({context.templates / kTemplateName, ClearMapBytes(), true});
}

}  // namespace desktop
