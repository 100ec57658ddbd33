#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CmdTarget.h"

namespace fw {

class Profile;

// The characters of UTF-8 text: a well-formed sequence is one character, and so is each
// byte that belongs to none.
std::size_t CountCharacters(std::string_view text);

// How a menu shows `path` in at most `maxLength` characters, with `displayName` in place of
// its file name. The whole path when it fits. Otherwise its first folder ("/home"; nothing
// for a file in "/"), "/..." and as many of its last components (each with its leading
// "/") as fit; the display name alone when that name is too long or not even the first
// folder, "/...", "/" and the name fit. Components are never cut, so a character is never
// split.
std::string AbbreviatePath(const std::string& path, const std::string& displayName,
                           std::size_t maxLength);

// The most recently used files, newest first, kept in the profile. An empty string is no
// entry; the entries that exist always come first.
class RecentFileList {
  public:
    // The name under which the desktop shows a file.
    using DisplayNameFunction = std::function<std::string(const std::string&)>;

    // `entryFormat` holds one "%d", replaced by the 1-based entry number ("File%d"). Entry i
    // shows in the menu as the item ID_FILE_MRU_FILE1 + i.
    RecentFileList(std::string section, std::string entryFormat, std::size_t size,
                   std::size_t maxDisplayLength);

    std::size_t GetSize() const noexcept { return m_entries.size(); }
    const std::string& operator[](std::size_t index) const { return m_entries.at(index); }

    // Puts `path`, made absolute, at the top. An entry that is the same file (IsSameFile: a
    // link and its target, or another spelling of the path, but never a name that differs
    // only in letter case) leaves its place instead of repeating; otherwise the last entry
    // drops out.
    void Add(const std::string& path);
    // The entries after `index` move up; the last becomes empty.
    void Remove(std::size_t index);
    // The position of the entry that is exactly `path`; nothing when none is.
    std::optional<std::size_t> Find(const std::string& path) const;

    // Entry i (0-based) is the value named by the format with i + 1; absent is empty.
    void ReadList(Profile& profile);
    // Deletes the section, then writes every non-empty entry under its name.
    void WriteList(Profile& profile) const;

    std::size_t GetMaxDisplayLength() const noexcept { return m_maxDisplayLength; }

    // How entry `index` shows in the menu: its display name alone when its folder is
    // `currentFolder` (empty: no folder is), else AbbreviatePath with the longest display
    // length.
    std::string GetDisplayText(std::size_t index, const std::string& currentFolder,
                               const DisplayNameFunction& displayName) const;

    // Fills the menu from the item of the first id, which the first call takes as the
    // placeholder text: one enabled item per entry, "&1 " ... before its display text with
    // every "&" doubled and the full path as its tooltip; with no entry only the
    // placeholder, disabled. Every item of the list's ids that was there before gives way.
    void UpdateMenu(CmdUI& ui, const std::string& currentFolder,
                    const DisplayNameFunction& displayName);

  private:
    std::string EntryName(std::size_t index) const;

    std::string m_section;
    std::string m_entryFormat;
    std::size_t m_maxDisplayLength;
    std::vector<std::string> m_entries;
    std::optional<std::string> m_placeholder;
};

}  // namespace fw
