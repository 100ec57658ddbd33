/*
 * Searches the globs2 files of the data folders for a line that gives the map extension to another
 * type. Each file is split into lines, each line into its fields, and the first folder with such a
 * line settles the answer.
 */
#include "MimeGlobs.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "FileText.h"
#include "Names.h"
#include "framework/TextCase.h"

namespace fs = std::filesystem;

namespace desktop {
namespace {

// Compares whole parts, so "cs" is not found in a flag that merely contains it.
bool HasFlag(std::string_view flags, std::string_view flag) {
    bool found = false;
    ForEachPart(flags, ',', [&](std::string_view each) { found = found || each == flag; });
    return found;
}

// A globs2 line, "weight:type:glob[:flags]", by which another type claims the extension.
bool ClaimsExtension(std::string_view line) {
    if (line.empty() || line.front() == '#') {
        return false;
    }
    // For "50:text/x-other:*.TWL:cs" the type is "text/x-other", the glob "*.TWL" and the flags
    // "cs": compared exactly, it claims nothing. Without ":cs" the same line claims the extension.
    const std::size_t typeStart = line.find(':');
    const std::size_t globStart =
        typeStart == std::string_view::npos ? typeStart : line.find(':', typeStart + 1);
    if (globStart == std::string_view::npos) {
        return false;
    }
    const std::string_view type = line.substr(typeStart + 1, globStart - typeStart - 1);
    const std::string_view rest = line.substr(globStart + 1);
    const std::size_t flagsStart = rest.find(':');
    const std::string_view glob = rest.substr(0, flagsStart);
    const std::string_view flags =
        flagsStart == std::string_view::npos ? std::string_view() : rest.substr(flagsStart + 1);
    // The map type's own glob, which PlanMimePackage registers, must not count, or the program
    // would find its extension taken by itself.
    if (type == kMapMimeType) {
        return false;
    }
    return HasFlag(flags, "cs") ? glob == kExtensionGlob
                                : fw::EqualsIgnoringCase(glob, kExtensionGlob);
}

// Whether the globs2 file of the data folder `folder` has another type claim the extension.
bool ClaimedIn(const fs::path& folder) {
    const std::optional<std::string> text = RegularFileText(folder / "mime" / "globs2");
    bool claimed = false;
    if (text) {
        ForEachPart(*text, '\n',
                    [&](std::string_view line) { claimed = claimed || ClaimsExtension(line); });
    }
    return claimed;
}

}  // namespace

bool ExtensionClaimedElsewhere(const Settings& settings) {
    return ClaimedIn(settings.dataHome) ||
           std::any_of(settings.dataDirs.begin(), settings.dataDirs.end(), &ClaimedIn);
}

}  // namespace desktop
