// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileHelpers.h"

#include "NativeText.h"

#include <sys/stat.h>

namespace glim {

bool FileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    struct stat st {};
    // stat follows links, so a dangling link counts as missing. encodeBytes gives back the
    // original bytes of a name that is not UTF-8.
    return ::stat(encodeBytes(path).constData(), &st) == 0;
}

QString FileNameFromPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QString RemoveDoubleBackslashes(const QString& path) {
    QString out;
    out.reserve(path.size());
    for (QChar c : path) {
        // Drops a "/" when the last kept character is also "/", so "a//b///c" becomes "a/b/c".
        // Backslashes pass through unchanged.
        if (c == u'/' && !out.isEmpty() && out.back() == u'/')
            continue;
        out += c;
    }
    return out;
}

bool HasBadCharacters(const QString& name) {
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 32 || (u >= 127 && u <= 159))
            return true;
    }
    return false;
}

} // namespace glim
