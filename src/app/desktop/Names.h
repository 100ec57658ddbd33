#pragma once

#include <string>
#include <string_view>

// How the desktop names and describes the program and its map files.
namespace desktop {

// The file names of the installed editor and of its thumbnailer.
inline constexpr const char* kProgramName = "tarnwell";
inline constexpr const char* kThumbnailerName = "tarnwell-thumbnail";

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

// What the desktop shows of the program besides its name: in its menus, its search, and its
// software catalogue. Each text in English, the default, and in Japanese.
struct DesktopText {
    const char* english;
    const char* japanese;
};

inline constexpr DesktopText kGenericName{"Maze Map Editor", "迷路マップ エディター"};
inline constexpr DesktopText kSummary{"Edit the maze maps of Grimhold",
                                      "Grimhold の迷路マップを編集する"};
// Desktop-entry lists: each word ends with ";".
inline constexpr DesktopText kKeywords{"maze;map;level;editor;Grimhold;twl;",
                                       "迷路;マップ;レベル;エディター;Grimhold;twl;"};
inline constexpr const char* kCategories = "Development;Qt;";

}  // namespace desktop
