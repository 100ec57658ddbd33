#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace fw {

class Profile;

// The most recently used files, newest first, kept in the profile. An empty string is no
// entry; the entries that exist always come first.
class RecentFileList {
  public:
    // `entryFormat` holds one "%d", replaced by the 1-based entry number ("File%d").
    RecentFileList(std::string section, std::string entryFormat, std::size_t size,
                   std::size_t maxDisplayLength);

    std::size_t GetSize() const noexcept { return m_entries.size(); }
    const std::string& operator[](std::size_t index) const { return m_entries.at(index); }

    // Puts `path` at the top; an equal entry further down moves up instead of repeating.
    void Add(const std::string& path);
    // The entries after `index` move up; the last becomes empty.
    void Remove(std::size_t index);

    // Entry i (0-based) is the value named by the format with i + 1; absent is empty.
    void ReadList(Profile& profile);
    // Deletes the section, then writes every non-empty entry under its name.
    void WriteList(Profile& profile) const;

    std::size_t GetMaxDisplayLength() const noexcept { return m_maxDisplayLength; }

  private:
    std::string EntryName(std::size_t index) const;

    std::string m_section;
    std::string m_entryFormat;
    std::size_t m_maxDisplayLength;
    std::vector<std::string> m_entries;
};

}  // namespace fw
