#pragma once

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
