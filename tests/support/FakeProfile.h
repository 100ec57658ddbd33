#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/Profile.h"

namespace testsupport {

// Settings held in memory. Every change is also logged, in order, as "write S/E=V",
// "delete S" or "remove", so tests can check what happened before what.
class FakeProfile : public fw::Profile {
  public:
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue) override;
    void WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value) override;
    void DeleteSection(const std::string& section) override;
    void RemoveProfile() override;

    std::map<std::string, std::map<std::string, std::string>> m_sections;
    std::vector<std::string> m_log;
    int m_removeCount = 0;
};

}  // namespace testsupport
