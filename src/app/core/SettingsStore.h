// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QSettings;

namespace glim {

inline const QString AppName = QStringLiteral("Tarnwick");
inline const QString SectionName = QStringLiteral("Glimmerine");

/// The per-user settings: INI files in the user's configuration folder, one file per application
/// name, one group per section, every value stored as text.
///
/// A file that cannot be parsed is never written over: it is moved aside as "<name>.ini.damaged"
/// (or ".damaged.2", ... when an older copy is there), the store goes on from its defaults, and
/// the damage notice is told once about it. A failure to move it aside is a read error.
class SettingsStore {
public:
    /// Told the damaged file's path and where its copy now is.
    using DamageNotice = std::function<void(const QString& damagedFile, const QString& keptCopy)>;

    /// `configFolder` empty: the user's configuration folder (XDG_CONFIG_HOME or ~/.config).
    explicit SettingsStore(QString configFolder = {});

    /// The stored text, even when empty; otherwise the default as text (a number as its decimal
    /// text, the Boolean false as "False"). Throws when the file exists but cannot be read.
    QString read(const QString& app, const QString& section, const QString& key,
                 const QVariant& defaultValue) const;
    /// Writes at once: values must survive a program that ends without closing down. Throws only
    /// when the value did not reach the file.
    void write(const QString& app, const QString& section, const QString& key, const QString& text);

    QString filePath(const QString& app) const;

    void setDamageNotice(DamageNotice notice) { m_notice = std::move(notice); }

private:
    /// The file, checked and set aside when damaged; `writingKey` names the key about to be
    /// written, for the error of a file that cannot be read.
    std::unique_ptr<QSettings> open(const QString& app, const QString& writingKey = {}) const;

    QString m_folder;
    DamageNotice m_notice;
};

/// A stored text read as a whole number of the check box's value type (16 bits): blanks around it
/// are allowed, a fraction is rounded half to even ("1.0" is 1). Throws "Type mismatch" (13) for
/// text that is no number and "Overflow" (6) for a number outside the type.
int StoredTextToInteger(const QString& text);

} // namespace glim
