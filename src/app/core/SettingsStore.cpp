// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsStore.h"

#include "common/NativeText.h"
#include "common/RuntimeError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace glim {

namespace {

// The error numbers a stored number that cannot be read gives, as the error box shows them.
constexpr int OverflowError = 6;
constexpr int TypeMismatchError = 13;

QString defaultAsText(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

// A name beside the damaged file that holds nothing yet, so an older copy is never replaced.
QString freeCopyName(const QString& file) {
    const QString first = file + QStringLiteral(".damaged");
    QString candidate = first;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = first + u'.' + QString::number(n);
    return candidate;
}

RuntimeError saveError(const QString& key, const QString& path) {
    return RuntimeError(
        QCoreApplication::translate("glim::SettingsStore", "The setting %1 could not be saved in %2")
            .arg(key, path),
        PermissionDenied);
}

} // namespace

SettingsStore::SettingsStore(QString configFolder) : m_folder(std::move(configFolder)) {
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString SettingsStore::filePath(const QString& app) const {
    return m_folder + u'/' + app + QStringLiteral(".ini");
}

std::unique_ptr<QSettings> SettingsStore::open(const QString& app, const QString& writingKey) const {
    const QString path = filePath(app);
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // Sections are parsed only when first asked for; ask for all so that damage anywhere shows.
    settings->allKeys();
    // A file that cannot be read cannot be written either without losing what it holds.
    if (settings->status() == QSettings::AccessError) {
        if (!writingKey.isEmpty())
            throw saveError(writingKey, path);
        throw RuntimeError(
            QCoreApplication::translate("glim::SettingsStore", "The settings file %1 could not be read")
                .arg(path),
            PermissionDenied);
    }
    if (settings->status() != QSettings::FormatError)
        return settings;

    // Writing now would replace the whole file with the little Qt made of it: move it aside
    // first, byte for byte, and go on as on a first start.
    settings.reset();
    const QString copy = freeCopyName(path);
    if (std::rename(encodeBytes(path).constData(), encodeBytes(copy).constData()) != 0)
        throw RuntimeError(
            QCoreApplication::translate("glim::SettingsStore",
                                        "The settings file %1 could not be read, and could not be set "
                                        "aside: %2")
                .arg(path, QString::fromLocal8Bit(std::strerror(errno))),
            PermissionDenied);
    if (m_notice)
        m_notice(path, copy);
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QString SettingsStore::read(const QString& app, const QString& section, const QString& key,
                            const QVariant& defaultValue) const {
    const auto settings = open(app);
    settings->beginGroup(section);
    if (!settings->contains(key))
        return defaultAsText(defaultValue);
    return settings->value(key).toString();
}

void SettingsStore::write(const QString& app, const QString& section, const QString& key,
                          const QString& text) {
    const auto settings = open(app, key);
    settings->beginGroup(section);
    settings->setValue(key, text);
    settings->endGroup();
    settings->sync();
    // Only an access error means the file was not written; a format error met while re-reading
    // says nothing about the write.
    if (settings->status() == QSettings::AccessError)
        throw saveError(key, filePath(app));
}

int StoredTextToInteger(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok || std::isnan(number) || trimmed.isEmpty())
        throw RuntimeError(QCoreApplication::translate("glim::SettingsStore", "Type mismatch"),
                           TypeMismatchError);
    const double whole = std::nearbyint(number); // the default rounding: half to even
    if (whole < std::numeric_limits<qint16>::min() || whole > std::numeric_limits<qint16>::max())
        throw RuntimeError(QCoreApplication::translate("glim::SettingsStore", "Overflow"), OverflowError);
    return int(whole);
}

} // namespace glim
