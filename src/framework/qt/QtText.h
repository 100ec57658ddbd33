#pragma once

#include <QString>
#include <string_view>

namespace fw {

// A UTF-8 text of the resources as Qt shows it.
inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace fw
