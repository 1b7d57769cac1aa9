// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace glim {

QString DataFolderFor(const QString& programFolder) {
    // Decided by what is there rather than by a path built in at compile time, so that a package
    // unpacked anywhere (or a tree installed under another prefix) finds its files all the same.
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/glimmerine"));
    return QFileInfo(installed).isDir() ? installed : programFolder;
}

QString SkinFileFor(const QString& dataFolder, const QString& userConfigFolder) {
    const QString skin = QStringLiteral("/x/o.cjs");
    if (!userConfigFolder.isEmpty()) {
        const QString own = userConfigFolder + QStringLiteral("/glimmerine") + skin;
        if (QFileInfo(own).isFile())
            return own;
    }
    return dataFolder + skin;
}

QString UserConfigFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace glim
