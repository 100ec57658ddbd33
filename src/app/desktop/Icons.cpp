// The row of the program's pictures in the hicolor theme, as PNG files.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <array>
#include <string_view>
#include <utility>

#include "MapType.h"
#include "Plan.h"
#include "app/ApplicationId.h"
#include "app/Pictures.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

// An icon: the theme's context folder, the icon's name after the application id, and the
// picture at a whole scale.
struct Icon {
    const char* context;
    std::string_view suffix;
    QImage (*picture)(int scale);
};

constexpr std::array<Icon, 2> kIcons{{
    {"apps", "", &AppIconImage},
    {"mimetypes", kDocumentIconSuffix, &DocumentIconImage},
}};
constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

// The icon `size` pixels square: at whole multiples of its drawn size every pixel is repeated,
// so it stays sharp; other sizes are scaled smoothly.
std::string PngBytes(const Icon& icon, const QImage& drawn, int size) {
    const QImage image = size % drawn.width() == 0 ? icon.picture(size / drawn.width())
                                                   : drawn.scaled(size, size, Qt::IgnoreAspectRatio,
                                                                  Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.size() != QSize(size, size) || !buffer.open(QIODevice::WriteOnly) ||
        !image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes.toStdString();
}

}  // namespace

void PlanIcons(const Context& context, std::vector<PlannedFile>& files) {
    const fs::path theme = context.settings.dataHome / "icons" / "hicolor";
    for (const Icon& icon : kIcons) {
        const QImage drawn = icon.picture(1);
        if (drawn.isNull()) {
            continue;
        }
        const std::string name = std::string(kApplicationId) + std::string(icon.suffix) + ".png";
        for (const int size : kIconSizes) {
            std::string png = PngBytes(icon, drawn, size);
            if (png.empty()) {
                continue;
            }
            const std::string folder = std::to_string(size) + "x" + std::to_string(size);
            files.push_back({theme / folder / icon.context / name, std::move(png)});
        }
    }
}

}  // namespace desktop
