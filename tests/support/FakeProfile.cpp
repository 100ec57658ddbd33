/*
 * Keeps settings in a map of sections, each a map of entries, and adds a log line for each change,
 * while reading alters neither.
 */
#include "FakeProfile.h"

namespace testsupport {

std::string FakeProfile::GetProfileString(const std::string& section, const std::string& entry,
                                          const std::string& defaultValue) {
    // Looked up with find, as the index operator would create the section merely by asking for it.
    const auto found = m_sections.find(section);
    if (found == m_sections.end()) {
        return defaultValue;
    }
    const auto value = found->second.find(entry);
    return value == found->second.end() ? defaultValue : value->second;
}

void FakeProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                     const std::string& value) {
    m_sections[section][entry] = value;
    m_log.push_back("write " + section + "/" + entry + "=" + value);
}

void FakeProfile::DeleteSection(const std::string& section) {
    // The log line is written even if there was no such section: it records the call, not its
    // effect.
    m_sections.erase(section);
    m_log.push_back("delete " + section);
}

void FakeProfile::RemoveProfile() {
    m_sections.clear();
    ++m_removeCount;
    m_log.emplace_back("remove");
}

}  // namespace testsupport
