/*
 * Builds the AppStream XML by appending its elements to a string in a fixed order. The translated
 * texts, the program names, the version and the date pass through Escaped; the id, licence,
 * developer and media type are inserted as they stand, so those constants must stay free of markup
 * characters. InstallFiles.cpp writes what Text returns to the place that Path gives.
 */
#include "Metainfo.h"

#include <algorithm>
#include <array>
#include <vector>

#include "Desktop.h"
#include "Names.h"

namespace desktop {
namespace {

// Text writes this one value into both licence elements, so changing it changes both.
constexpr const char* kLicence = "MIT";  // SPDX, of the program and of this file
constexpr const char* kDeveloper = "The Tarnwell developers";

// Each entry becomes two "p" elements, English and then Japanese. The array's size must match the
// number of entries: a larger one would leave null pointers, from which Escaped's string_view
// cannot be made.
constexpr std::array<DesktopText, 2> kDescription{{
    {"Tarnwell edits the 30 × 30 maze maps of the game Grimhold with the mouse: every cell is "
     "set or clear. Maps are kept in .twl files of 900 bytes and exported as the one-line XML "
     "file that the game reads.",
     "Tarnwell は、ゲーム Grimhold の 30 × 30 の迷路マップをマウスで編集するエディターです。"
     "セルはそれぞれセットされているか、クリアかのどちらかです。マップは 900 バイトの .twl "
     "ファイルに保存し、ゲームが読む 1 行の XML ファイルに書き出します。"},
    {"Beside the editor come tarnwell-export, which exports many maps in one call without a "
     "display, tarnwell-merge, git's merge driver for maps, and tarnwell-thumbnail, which gives "
     "file managers previews of map files.",
     "エディターのほかに、ディスプレイなしで多くのマップをまとめて書き出す tarnwell-export、"
     "マップのための git のマージ ドライバー tarnwell-merge、ファイル マネージャーにマップの"
     "サムネイルを見せる tarnwell-thumbnail が付いています。"},
}};

// Works byte by byte, which is sound for UTF-8 because every byte of a multi-byte character is
// 0x80 or above and so matches no case. Each character is replaced once, so "a<b" gives "a&lt;b",
// but text that is already escaped would be escaped again. The apostrophe stays as it is, since
// the attributes written here stand in double quotes.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// An element of `text`, on its own line at `indent`, in English and then in Japanese.
std::string Translated(std::string_view indent, std::string_view element, const DesktopText& text) {
    const std::string tag(element);
    std::string xml;
    xml.append(indent).append("<" + tag + ">" + Escaped(text.english) + "</" + tag + ">\n");
    xml.append(indent).append("<" + tag + " xml:lang=\"ja\">" + Escaped(text.japanese) + "</" +
                              tag + ">\n");
    return xml;
}

}  // namespace

std::filesystem::path Metainfo::Path() {
    return std::filesystem::path("metainfo") / (std::string(kApplicationId) + ".metainfo.xml");
}

std::string Metainfo::Text(std::string_view version, std::string_view date,
                           std::span<const std::string> programs) {
    const std::string id = kApplicationId;
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<component type=\"desktop-application\">\n";
    xml += "  <id>" + id + "</id>\n";
    xml += std::string("  <metadata_license>") + kLicence + "</metadata_license>\n";
    xml += std::string("  <project_license>") + kLicence + "</project_license>\n";
    xml += "  <name>Tarnwell</name>\n";
    xml += Translated("  ", "summary", kSummary);
    xml += "  <description>\n";
    for (const DesktopText& paragraph : kDescription) {
        xml += Translated("    ", "p", paragraph);
    }
    xml += "  </description>\n";
    xml += std::string("  <developer_name>") + kDeveloper + "</developer_name>\n";
    // Must equal the file name that PlanDesktopEntry gives the desktop entry, which is built from
    // the same id.
    xml += "  <launchable type=\"desktop-id\">" + id + ".desktop</launchable>\n";
    xml += "  <provides>\n";
    xml += std::string("    <mediatype>") + kMapMimeType + "</mediatype>\n";
    // The span is read-only, so a copy is sorted; the output then does not depend on the order in
    // which the build lists the programs. A name given twice is written twice.
    std::vector<std::string> binaries(programs.begin(), programs.end());
    std::ranges::sort(binaries);
    for (const std::string& binary : binaries) {
        xml += "    <binary>" + Escaped(binary) + "</binary>\n";
    }
    xml += "  </provides>\n";
    // No violence, no language, no sharing, no money: every OARS attribute is "none".
    xml += "  <content_rating type=\"oars-1.1\"/>\n";
    xml += "  <releases>\n";
    // Both values are escaped but not checked, so the form of the date is up to the caller.
    xml += "    <release version=\"" + Escaped(version) + "\" date=\"" + Escaped(date) + "\"/>\n";
    xml += "  </releases>\n";
    xml += "</component>\n";
    return xml;
}

}  // namespace desktop
