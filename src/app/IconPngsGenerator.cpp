// IconPngsGenerator SOURCE: writes the C++ source of desktop::IconPngs(), the program's icons
// encoded as PNG files in every size they are installed at.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "PictureImages.h"

namespace {

// An icon: whose it is, as the desktop's IconOf names it, and the picture at a whole scale.
struct Icon {
    std::string_view iconOf;
    QImage (*picture)(int scale);
};

constexpr std::array<Icon, 2> kIcons{{
    {"program", &AppIconImage},
    {"document", &DocumentIconImage},
}};

// The icon `size` pixels square, as a PNG file's bytes; empty when it cannot be encoded.
QByteArray PngBytes(const Icon& icon, int size) {
    const QImage image = IconAtSize(icon.picture, size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (image.size() != QSize(size, size) || !buffer.open(QIODevice::WriteOnly) ||
        !image.save(&buffer, "PNG")) {
        return {};
    }
    return bytes;
}

// The bytes as the initialiser of an array, sixteen a line.
std::string ArrayText(const QByteArray& bytes) {
    std::string text;
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        std::array<char, 8> number{};
        std::snprintf(number.data(), number.size(), "0x%02x,",
                      static_cast<unsigned char>(bytes[n]));
        text += (n % 16 == 0 ? "\n    " : " ") + std::string(number.data());
    }
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " SOURCE\n";
        return 2;
    }
    std::string arrays;
    std::string table;
    int count = 0;
    for (const Icon& icon : kIcons) {
        for (const int size : kIconSizes) {
            const QByteArray png = PngBytes(icon, size);
            if (png.isEmpty()) {
                std::cerr << argv[0] << ": the " << icon.iconOf << " icon of " << size
                          << " pixels cannot be encoded\n";
                return 1;
            }
            const std::string name = "kPng" + std::to_string(count++);
            arrays += "constexpr unsigned char " + name + "[] = {" + ArrayText(png) + "\n};\n";
            table += "    {IconOf::" + std::string(icon.iconOf) + ", " + std::to_string(size) +
                     ", " + name + "},\n";
        }
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Made by IconPngsGenerator when the program is built.\n"
           "#include \"app/desktop/IconPngs.h\"\n\n"
           "#include <array>\n\n"
           "namespace desktop {\nnamespace {\n\n"
        << arrays << "\nconstexpr std::array<IconPng, " << count << "> kIconPngs{{\n"
        << table
        << "}};\n\n}  // namespace\n\n"
           "std::span<const IconPng> IconPngs() {\n    return kIconPngs;\n}\n\n"
           "}  // namespace desktop\n";
    out.close();
    if (!out) {
        std::cerr << argv[0] << ": cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
