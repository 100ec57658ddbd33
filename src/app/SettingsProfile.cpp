#include "SettingsProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

QString Key(const std::string& section, const std::string& entry) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(entry);
}

}  // namespace

SettingsProfile::SettingsProfile(const std::string& organisation, const std::string& application)
    : m_settings(QSettings::NativeFormat, QSettings::UserScope,
                 QString::fromStdString(organisation), QString::fromStdString(application)) {}

std::string SettingsProfile::GetProfileString(const std::string& section, const std::string& entry,
                                              const std::string& defaultValue) {
    const QVariant value = m_settings.value(Key(section, entry));
    if (m_settings.status() != QSettings::NoError || !value.isValid()) {
        return defaultValue;
    }
    return value.toString().toStdString();
}

void SettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                         const std::string& value) {
    m_settings.setValue(Key(section, entry), QString::fromStdString(value));
}

void SettingsProfile::DeleteSection(const std::string& section) {
    m_settings.remove(QString::fromStdString(section));
}

QString SettingsProfile::FileName() const {
    return m_settings.fileName();
}

void SettingsProfile::RemoveProfile() {
    // Pending changes go out first, so that none is written after the file is gone.
    m_settings.sync();
    const QFileInfo file(FileName());
    QFile::remove(file.absoluteFilePath());
    // Fails, as it should, while the folder holds anything else.
    QDir().rmdir(file.absolutePath());
}
