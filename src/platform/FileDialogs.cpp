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
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // Qt reads the patterns from the parentheses; keep the description as the user sees it.
        QString desc = parts[i];
        const qsizetype paren = desc.indexOf(u'(');
        if (paren > 0)
            desc = desc.left(paren).trimmed();
        entries << QStringLiteral("%1 (%2)").arg(desc, patterns);
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace glim
