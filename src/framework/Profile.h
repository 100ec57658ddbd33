#pragma once

#include <string>

namespace fw {

// The per-user settings store of the program: named sections of named string values. A
// store that cannot be read or written gives the defaults and drops writes silently.
class Profile {
  public:
    Profile() = default;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
    virtual ~Profile() = default;

    virtual std::string GetProfileString(const std::string& section, const std::string& entry,
                                         const std::string& defaultValue) = 0;
    virtual void WriteProfileString(const std::string& section, const std::string& entry,
                                    const std::string& value) = 0;
    // Removes the section with all its values.
    virtual void DeleteSection(const std::string& section) = 0;
    // Removes the program's whole profile, and the level above it (the organisation) when
    // nothing else is left there.
    virtual void RemoveProfile() = 0;
};

}  // namespace fw
