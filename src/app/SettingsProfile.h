#pragma once

#include <QSettings>
#include <QString>
#include <string>

#include "framework/Profile.h"

// The settings store in QSettings' native format for the user: on Linux the file
// <config folder>/<organisation>/<application>.conf. Sections are groups. The file is read
// once, when the store is made, and changes reach it when the store ends (or is removed).
// Values keep every byte: text as text, anything that is no UTF-8 as a byte array.
class SettingsProfile : public fw::Profile {
  public:
    SettingsProfile(const std::string& organisation, const std::string& application);

    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue) override;
    void WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value) override;
    void DeleteSection(const std::string& section) override;
    // Removes the file, then the organisation's folder if nothing else is left in it.
    void RemoveProfile() override;

    // Where the store lives.
    QString FileName() const;

  private:
    QSettings m_settings;
};
