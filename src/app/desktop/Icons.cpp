// The program's icons and its map type's in the hicolor theme, as PNG files.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "Desktop.h"
#include "IconPngs.h"
#include "Names.h"
#include "Plan.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

// Each icon's context folder in the theme, and its name's suffix after the application id.
struct ThemeName {
    IconOf icon;
    std::string_view context;
    std::string_view suffix;
};

constexpr std::array<ThemeName, 2> kThemeNames{{
    {IconOf::program, "apps", ""},
    {IconOf::document, "mimetypes", kDocumentIconSuffix},
}};

const ThemeName& NameOf(IconOf icon) {
    return *std::find_if(kThemeNames.begin(), kThemeNames.end(),
                         [icon](const ThemeName& name) { return name.icon == icon; });
}

}  // namespace

void PlanIcons(const Context& context, std::vector<PlannedFile>& files) {
    const fs::path theme = context.settings.dataHome / "icons" / "hicolor";
    for (const IconPng& icon : IconPngs()) {
        const ThemeName& name = NameOf(icon.icon);
        const std::string file = std::string(kApplicationId) + std::string(name.suffix) + ".png";
        const std::string folder = std::to_string(icon.size) + "x" + std::to_string(icon.size);
        files.push_back(
            {theme / folder / name.context / file,
             std::string(reinterpret_cast<const char*>(icon.bytes.data()), icon.bytes.size())});
    }
}

}  // namespace desktop
