#include "FileDialogs.h"

#include "common/FileHelpers.h"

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

QString qtFilterFromPairs(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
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
        entries << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(u' '));
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace glim
