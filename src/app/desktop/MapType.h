#pragma once

#include <string>
#include <string_view>

namespace desktop {

// How the desktop knows map files: their type, the glob that gives it, the type's comment,
// the suffix of its icon's name after the application id, and the name of the clear map in
// the user's templates folder.
inline constexpr const char* kMapMimeType = "application/x-tarnwell-map";
inline constexpr std::string_view kExtensionGlob = "*.twl";
inline constexpr std::string_view kTypeComment = "Tarnwell.Document";
inline constexpr std::string_view kDocumentIconSuffix = "-document";
inline constexpr std::string_view kTemplateName = "Tarnwell.Document.twl";

// The type as the entries' MimeType lists it.
inline std::string MimeTypeList() {
    return std::string(kMapMimeType) + ";";
}

}  // namespace desktop
