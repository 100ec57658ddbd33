/*
 * Gives the tests text to compare files with: raw bytes as a string, and the complete desktop
 * entry, in which only the Exec value varies.
 */
#include "RegistrationFixture.h"

namespace desktoptest {

// Copies by range, so a zero byte is kept and does not end the text.
std::string AsText(const std::vector<unsigned char>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The desktop entry the registration writes, for the command line `exec`.
std::string ExpectedEntry(const std::string& exec) {
    // `exec` goes in unchanged, so the caller supplies any quotes and the %f.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.4\n"
           "Name=Tarnwell\n"
           "GenericName=Maze Map Editor\n"
           "GenericName[ja]=迷路マップ エディター\n"
           "Comment=Edit the maze maps of Grimhold\n"
           "Comment[ja]=Grimhold の迷路マップを編集する\n"
           "Keywords=maze;map;level;editor;Grimhold;twl;\n"
           "Keywords[ja]=迷路;マップ;レベル;エディター;Grimhold;twl;\n"
           "Exec=" +
           exec +
           "\n"
           "MimeType=application/x-tarnwell-map;\n"
           "Icon=net.tarnwell.Tarnwell\n"
           "StartupWMClass=tarnwell\n"
           "Terminal=false\n"
           "Categories=Development;Qt;\n";
}

}  // namespace desktoptest
