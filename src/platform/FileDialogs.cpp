// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialogs.h"

#include "common/FileHelpers.h"

#include <vector>

namespace glim {

namespace {

QString parentFolder(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash > 0 ? path.left(slash) : QStringLiteral("/");
}

bool holds(const QString& folder, const QString& path) {
    return folder == u"/"
               ? path.startsWith(u'/')
               : path.size() > folder.size() + 1 && path.startsWith(folder) && path[folder.size()] == u'/';
}

} // namespace

qsizetype OpenFilesAnswer::totalLength() const {
    if (!singlePath.isEmpty())
        return singlePath.size();
    qsizetype n = folder.size();
    for (const QString& name : names)
        n += 1 + name.size();
    return n;
}

QStringList OpenFilesAnswer::pickedPaths() const {
    if (!singlePath.isEmpty())
        return {singlePath};
    QStringList paths;
    for (const QString& name : names)
        paths << RemoveDoubleBackslashes(folder + u'/' + name);
    return paths;
}

OpenFilesAnswer openFilesAnswerFromPaths(const QStringList& paths) {
    OpenFilesAnswer answer;
    if (paths.size() == 1)
        answer.singlePath = paths.first();
    if (paths.size() < 2)
        return answer;
    // Climbing by whole folder names, so that "/p/ab/x" and "/p/a/y" meet in "/p", not "/p/a".
    QString folder = parentFolder(paths.first());
    for (const QString& path : paths) {
        while (!holds(folder, path))
            folder = parentFolder(folder);
    }
    answer.folder = folder;
    for (const QString& path : paths)
        answer.names << path.mid(folder == u"/" ? 1 : folder.size() + 1);
    return answer;
}

namespace {

struct FileType {
    QString description;
    QString qtEntry;
};

std::vector<FileType> fileTypes(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    std::vector<FileType> types;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            continue;
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        // "*.*" is every file on Windows; here it would pass only names holding a dot.
        for (QString& pattern : patterns) {
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        }
        // Qt reads the patterns from the last parentheses; the dialogs hide them, so the user
        // sees the description exactly as written.
        types.push_back({parts[i], QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(u' '))});
    }
    return types;
}

} // namespace

QString qtFilterFromPairs(const QString& filter) {
    QStringList entries;
    for (const FileType& type : fileTypes(filter))
        entries << type.qtEntry;
    return entries.join(QStringLiteral(";;"));
}

int fileTypeChosen(const QString& filter, const QString& chosen) {
    // A dialog that hides the patterns names the chosen type by what it shows, the description
    // alone; others give back the whole entry.
    const std::vector<FileType> types = fileTypes(filter);
    for (size_t i = 0; i < types.size(); ++i) {
        if (chosen == types[i].qtEntry || chosen == types[i].description)
            return int(i);
    }
    return 0;
}

} // namespace glim
