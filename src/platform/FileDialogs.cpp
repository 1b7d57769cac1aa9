#include "FileDialogs.h"

namespace glim {

qsizetype OpenFilesAnswer::totalLength() const {
    if (!singlePath.isEmpty())
        return singlePath.size();
    qsizetype n = folder.size();
    for (const QString& name : names)
        n += 1 + name.size();
    return n;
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
