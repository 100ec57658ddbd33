#include "SettingsProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaType>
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
    if (value.typeId() == QMetaType::QByteArray) {
        return value.toByteArray().toStdString();
    }
    return value.toString().toStdString();
}

void SettingsProfile::WriteProfileString(const std::string& section, const std::string& entry,
                                         const std::string& value) {
    const QByteArray bytes = QByteArray::fromStdString(value);
    const QString text = QString::fromUtf8(bytes);
    // Text stays readable text in the file. A value that is no UTF-8 (a file name can hold
    // any byte) would come back with its odd bytes replaced: it is kept as bytes, which the
    // file spells with escapes and gives back exactly.
    if (text.toUtf8() == bytes) {
        m_settings.setValue(Key(section, entry), text);
    } else {
        m_settings.setValue(Key(section, entry), bytes);
    }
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
