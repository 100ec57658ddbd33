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
    : m_organisation(QString::fromStdString(organisation)),
      m_application(QString::fromStdString(application)) {}

// A store is opened for each call: every write is on disk when the call returns, and a
// file another run changed meanwhile is read afresh.
std::string SettingsProfile::GetProfileString(const std::string& section, const std::string& entry,
                                              const std::string& defaultValue) {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, m_organisation,
                             m_application);
    const QVariant value = settings.value(Key(section, entry));
    if (settings.status() != QSettings::NoError || !value.isValid()) {
        return defaultValue;
    }
    return value.toString().toStdString();
}

void SettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                         const std::string& value) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, m_organisation,
                       m_application);
    settings.setValue(Key(section, entry), QString::fromStdString(value));
}

void SettingsProfile::DeleteSection(const std::string& section) {
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, m_organisation,
                       m_application);
    settings.remove(QString::fromStdString(section));
}

QString SettingsProfile::FileName() const {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, m_organisation, m_application)
        .fileName();
}

void SettingsProfile::RemoveProfile() {
    const QFileInfo file(FileName());
    QFile::remove(file.absoluteFilePath());
    // Fails, as it should, while the folder holds anything else.
    QDir().rmdir(file.absolutePath());
}
