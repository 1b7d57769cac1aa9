#pragma once

#include <QString>
#include <QVariant>

namespace glim {

inline const QString AppName = QStringLiteral("Tarnwick");
inline const QString SectionName = QStringLiteral("Glimmerine");

/// The per-user settings: INI files in the user's configuration folder, one file per application
/// name, one group per section, every value stored as text.
class SettingsStore {
public:
    /// `configFolder` empty: the user's configuration folder (XDG_CONFIG_HOME or ~/.config).
    explicit SettingsStore(QString configFolder = {});

    /// The stored text, even when empty; otherwise the default as text (a number as its decimal
    /// text, the Boolean false as "False").
    QString read(const QString& app, const QString& section, const QString& key,
                 const QVariant& defaultValue) const;
    /// Writes at once: values must survive a program that ends without closing down.
    void write(const QString& app, const QString& section, const QString& key, const QString& text);

    QString filePath(const QString& app) const;

private:
    QString m_folder;
};

} // namespace glim
