#include "KeyFile.h"

#include <QByteArray>
#include <QString>

namespace desktop {

bool IsPlainText(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

std::string KeyFileString(std::string_view value) {
    std::string escaped;
    for (const char c : value) {
        escaped += c == '\\' ? std::string_view("\\\\") : std::string_view(&c, 1);
    }
    if (escaped.starts_with(' ')) {
        escaped.replace(0, 1, "\\s");
    }
    return escaped;
}

std::string KeyFile(std::string_view group, std::span<const Key> keys) {
    // Appended, not concatenated: GCC 12 takes "[" + std::string for an overlapping copy.
    std::string text = "[";
    text.append(group).append("]\n");
    for (const auto& [key, value] : keys) {
        if (!value.empty()) {
            text.append(key).append("=").append(value).append("\n");
        }
    }
    return text;
}

}  // namespace desktop
