// The row of the program's pictures in the hicolor theme, as PNG files.
#include <string>

#include "IconPngs.h"
#include "Plan.h"
#include "app/ApplicationId.h"

namespace fs = std::filesystem;

namespace desktop {

void PlanIcons(const Context& context, std::vector<PlannedFile>& files) {
    const fs::path theme = context.settings.dataHome / "icons" / "hicolor";
    for (const IconPng& icon : IconPngs()) {
        const std::string name = std::string(kApplicationId) + std::string(icon.suffix) + ".png";
        const std::string folder = std::to_string(icon.size) + "x" + std::to_string(icon.size);
        files.push_back(
            {theme / folder / icon.context / name,
             std::string(reinterpret_cast<const char*>(icon.bytes.data()), icon.bytes.size())});
    }
}

}  // namespace desktop
