/*
 * Keeps a fixed number of recent paths, newest first, and turns them into menu items whose text
 * fits a length limit. Add, Remove and ReadList only shift or overwrite slots of one vector, and
 * each leaves the empty slots at the end. UpdateMenu takes the text of each filled slot from
 * GetDisplayText, which goes to AbbreviatePath unless the file lies in the current folder. Lengths
 * are counted in UTF-8 characters, not bytes. ReadList and WriteList share EntryName, so a list is
 * read back under the names it was written with.
 */
#include "RecentFileList.h"

#include <algorithm>
#include <array>
#include <utility>

#include "PathName.h"
#include "Profile.h"
#include "StandardIds.h"

namespace fw {

namespace {

// The lead bytes of well-formed UTF-8 sequences longer than one byte, with the range that
// the second byte must lie in (which rules out overlong forms, surrogates and code points
// beyond U+10FFFF) and how many continuation bytes follow the lead.
struct LeadByte {
    unsigned char first;
    unsigned char last;
    unsigned char secondMin;
    unsigned char secondMax;
    std::size_t continuations;
};

// The ranges do not overlap, so a lead byte matches one row at most. ASCII, stray continuation
// bytes, 0xC0, 0xC1 and 0xF5 upwards match none and count as single bytes.
constexpr std::array kLeadBytes{
    LeadByte{0xC2, 0xDF, 0x80, 0xBF, 1}, LeadByte{0xE0, 0xE0, 0xA0, 0xBF, 2},
    LeadByte{0xE1, 0xEC, 0x80, 0xBF, 2}, LeadByte{0xED, 0xED, 0x80, 0x9F, 2},
    LeadByte{0xEE, 0xEF, 0x80, 0xBF, 2}, LeadByte{0xF0, 0xF0, 0x90, 0xBF, 3},
    LeadByte{0xF1, 0xF3, 0x80, 0xBF, 3}, LeadByte{0xF4, 0xF4, 0x80, 0x8F, 3},
};

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

// The length of the character that starts at `at`: the whole sequence when it is well
// formed, else one byte.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const auto syntax = std::find_if(kLeadBytes.begin(), kLeadBytes.end(), [lead](const auto& s) {
        return InRange(lead, s.first, s.last);
    });
    // A sequence cut off by the end of the text counts byte by byte: with E2 82 as the last bytes,
    // 2 remain and 2 continuations are needed, so the length is 1. This also keeps the reads below
    // in bounds.
    if (syntax == kLeadBytes.end() || text.size() - at <= syntax->continuations) {
        return 1;
    }
    if (!InRange(static_cast<unsigned char>(text[at + 1]), syntax->secondMin, syntax->secondMax)) {
        return 1;
    }
    // The second byte has its own range and was checked above; a two-byte sequence skips this
    // loop.
    for (std::size_t n = 2; n <= syntax->continuations; ++n) {
        if (!InRange(static_cast<unsigned char>(text[at + n]), 0x80, 0xBF)) {
            return 1;
        }
    }
    return syntax->continuations + 1;
}

constexpr std::string_view kEllipsis = "/...";

std::string DoubleAmpersands(const std::string& text) {
    std::string doubled;
    doubled.reserve(text.size());
    for (const char c : text) {
        doubled += c;
        if (c == '&') {
            doubled += '&';
        }
    }
    return doubled;
}

}  // namespace

// CharacterLength returns at least 1, so the loop ends for malformed text too.
std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) {
        ++count;
    }
    return count;
}

// With a limit of 20, "/home/ann/docs/work/a.txt" (25 characters) starts from "/home", "/...", "/"
// and "a.txt", 15 in all. "/work" brings it to 20, "/docs" would make 25, so the result is
// "/home/.../work/a.txt".
std::string AbbreviatePath(const std::string& path, const std::string& displayName,
                           std::size_t maxLength) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return displayName;
    }
    std::string whole = path.substr(0, slash + 1) + displayName;
    if (CountCharacters(whole) <= maxLength) {
        return whole;
    }
    const std::size_t nameLength = CountCharacters(displayName);
    if (nameLength > maxLength) {
        return displayName;
    }
    const std::string_view folder(path.data(), slash);
    const auto firstStart = folder.find_first_not_of('/');
    // A folder with a single component has no second "/", so the npos from find is cut to the
    // folder's size.
    const std::size_t volumeEnd = firstStart == std::string_view::npos
                                      ? 0
                                      : std::min(folder.find('/', firstStart), folder.size());
    const std::string_view volume = folder.substr(0, volumeEnd);
    // Every piece below starts at a "/", which is never inside a character, so the pieces'
    // lengths add up.
    const std::string_view middle = folder.substr(volumeEnd);
    // The least an abbreviated path can take; kEllipsis is ASCII, so its bytes are its characters.
    std::size_t length = CountCharacters(volume) + kEllipsis.size() + 1 + nameLength;
    if (length > maxLength) {
        return displayName;
    }
    std::size_t kept = middle.size();
    // Goes from the last component towards the first. A non-empty middle starts with "/", so rfind
    // finds one each time.
    while (kept > 0) {
        const std::size_t start = middle.rfind('/', kept - 1);
        const std::size_t componentLength = CountCharacters(middle.substr(start, kept - start));
        if (length + componentLength > maxLength) {
            break;
        }
        length += componentLength;
        kept = start;
    }
    std::string shown(volume);
    shown += kEllipsis;
    shown += middle.substr(kept);
    shown += '/';
    shown += displayName;
    return shown;
}

RecentFileList::RecentFileList(std::string section, std::string entryFormat, std::size_t size,
                               std::size_t maxDisplayLength)
    : m_section(std::move(section)),
      m_entryFormat(std::move(entryFormat)),
      m_maxDisplayLength(maxDisplayLength),
      m_entries(size) {}

void RecentFileList::Add(const std::string& path) {
    // Without slots there is no last entry to fall back on and no front to assign.
    if (m_entries.empty() || path.empty()) {
        return;
    }
    std::string entry = MakeAbsolutePath(path).value_or(path);
    auto found = std::find_if(m_entries.begin(), m_entries.end(), [&entry](const auto& e) {
        return !e.empty() && IsSameFile(e, entry);
    });
    // The last slot is empty unless the list is full, so a path drops out only then.
    if (found == m_entries.end()) {
        found = m_entries.end() - 1;
    }
    // Moves the entries before the found slot down by one, over it: adding C to A, B, C, D gives
    // C, A, B, D. When the match is already first nothing moves, and only its spelling is renewed.
    std::move_backward(m_entries.begin(), found, found + 1);
    m_entries.front() = std::move(entry);
}

void RecentFileList::Remove(std::size_t index) {
    if (index >= m_entries.size()) {
        return;
    }
    std::move(m_entries.begin() + static_cast<std::ptrdiff_t>(index) + 1, m_entries.end(),
              m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // The move leaves the last slot's old string behind; when the last entry is the one removed,
    // nothing moves and this alone removes it.
    m_entries.back().clear();
}

std::optional<std::size_t> RecentFileList::Find(const std::string& path) const {
    const auto found = std::find(m_entries.begin(), m_entries.end(), path);
    // An empty path would otherwise match the first unused slot.
    if (path.empty() || found == m_entries.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - m_entries.begin());
}

void RecentFileList::ReadList(Profile& profile) {
    std::size_t filled = 0;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        std::string value = profile.GetProfileString(m_section, EntryName(i), std::string());
        // Gaps left by hand-edited settings close up, so entries always come first.
        if (!value.empty()) {
            m_entries[filled++] = std::move(value);
        }
    }
    // Clears what the list held before beyond the values just read.
    std::fill(m_entries.begin() + static_cast<std::ptrdiff_t>(filled), m_entries.end(),
              std::string());
}

void RecentFileList::WriteList(Profile& profile) const {
    // Values of entries that are gone would otherwise stay and come back with the next ReadList.
    profile.DeleteSection(m_section);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].empty()) {
            profile.WriteProfileString(m_section, EntryName(i), m_entries[i]);
        }
    }
}

std::string RecentFileList::GetDisplayText(std::size_t index, const std::string& currentFolder,
                                           const DisplayNameFunction& displayName) const {
    // An index outside the list raises std::out_of_range.
    const std::string& path = m_entries.at(index);
    std::string name = displayName(path);
    // The file dialogs move the current folder to where the user last was, so a file there
    // is known by its name.
    if (!currentFolder.empty() && IsSameFile(FolderOf(path), currentFolder)) {
        return name;
    }
    return AbbreviatePath(path, name, m_maxDisplayLength);
}

void RecentFileList::UpdateMenu(CmdUI& ui, const std::string& currentFolder,
                                const DisplayNameFunction& displayName) {
    // Taken once, before the items are replaced: later the first item may carry a file's text.
    if (!m_placeholder) {
        m_placeholder = ui.GetText();
    }
    if (m_entries.empty()) {
        ui.Enable(false);
        return;
    }
    // Counts all slots, not just the filled ones, so items left from a longer list are replaced
    // too. The return above keeps this from falling below the first id.
    const CommandId last = ID_FILE_MRU_FILE1 + static_cast<CommandId>(m_entries.size()) - 1;
    std::vector<MenuItemText> items;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].empty()) {
            continue;
        }
        // "&1 ": the number is the item's key.
        std::string text = std::to_string(i + 1);
        text.insert(text.begin(), '&');
        text.push_back(' ');
        // Only the display text is doubled, so the "&" before the number still marks the key:
        // "R&D.txt" as first entry becomes "&1 R&&D.txt".
        text.append(DoubleAmpersands(GetDisplayText(i, currentFolder, displayName)));
        items.push_back(
            {ID_FILE_MRU_FILE1 + static_cast<CommandId>(i), std::move(text), m_entries[i], true});
    }
    if (items.empty()) {
        items.push_back({ID_FILE_MRU_FILE1, *m_placeholder, std::string(), false});
    }
    ui.ReplaceMenuItems(ID_FILE_MRU_FILE1, last, items);
    ui.Enable(items.front().enabled);
}

// Index 0 with "File%d" gives "File1". Only the first "%d" is replaced; without one, every index
// would get the same name.
std::string RecentFileList::EntryName(std::size_t index) const {
    std::string name = m_entryFormat;
    const auto marker = name.find("%d");
    if (marker != std::string::npos) {
        name.replace(marker, 2, std::to_string(index + 1));
    }
    return name;
}

}  // namespace fw
