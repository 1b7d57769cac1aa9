#include "SettingsStore.h"

#include "common/RuntimeError.h"

#include <QSettings>
#include <QStandardPaths>

namespace glim {

namespace {

QString defaultAsText(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace

SettingsStore::SettingsStore(QString configFolder) : m_folder(std::move(configFolder)) {
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString SettingsStore::filePath(const QString& app) const {
    return m_folder + u'/' + app + QStringLiteral(".ini");
}

QString SettingsStore::read(const QString& app, const QString& section, const QString& key,
                            const QVariant& defaultValue) const {
    QSettings settings(filePath(app), QSettings::IniFormat);
    settings.beginGroup(section);
    if (!settings.contains(key))
        return defaultAsText(defaultValue);
    return settings.value(key).toString();
}

void SettingsStore::write(const QString& app, const QString& section, const QString& key,
                          const QString& text) {
    QSettings settings(filePath(app), QSettings::IniFormat);
    settings.beginGroup(section);
    settings.setValue(key, text);
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw RuntimeError(QStringLiteral("The setting %1 could not be saved in %2").arg(key, filePath(app)),
                           PermissionDenied);
}

} // namespace glim
