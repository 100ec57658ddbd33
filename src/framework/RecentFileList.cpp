#include "RecentFileList.h"

#include <algorithm>
#include <utility>

#include "PathName.h"
#include "Profile.h"

namespace fw {

RecentFileList::RecentFileList(std::string section, std::string entryFormat, std::size_t size,
                               std::size_t maxDisplayLength)
    : m_section(std::move(section)),
      m_entryFormat(std::move(entryFormat)),
      m_maxDisplayLength(maxDisplayLength),
      m_entries(size) {}

void RecentFileList::Add(const std::string& path) {
    if (m_entries.empty() || path.empty()) {
        return;
    }
    std::string entry = MakeAbsolutePath(path).value_or(path);
    auto found = std::find(m_entries.begin(), m_entries.end(), entry);
    if (found == m_entries.end()) {
        found = m_entries.end() - 1;
    }
    std::move_backward(m_entries.begin(), found, found + 1);
    m_entries.front() = std::move(entry);
}

void RecentFileList::Remove(std::size_t index) {
    if (index >= m_entries.size()) {
        return;
    }
    std::move(m_entries.begin() + static_cast<std::ptrdiff_t>(index) + 1, m_entries.end(),
              m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    m_entries.back().clear();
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
    std::fill(m_entries.begin() + static_cast<std::ptrdiff_t>(filled), m_entries.end(),
              std::string());
}

void RecentFileList::WriteList(Profile& profile) const {
    profile.DeleteSection(m_section);
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].empty()) {
            profile.WriteProfileString(m_section, EntryName(i), m_entries[i]);
        }
    }
}

std::string RecentFileList::EntryName(std::size_t index) const {
    std::string name = m_entryFormat;
    const auto marker = name.find("%d");
    if (marker != std::string::npos) {
        name.replace(marker, 2, std::to_string(index + 1));
    }
    return name;
}

}  // namespace fw
