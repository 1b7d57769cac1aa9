#include "FolderScan.h"

#include "common/ErrorTrap.h"
#include "common/FileHelpers.h"
#include "common/NativeText.h"
#include "common/RuntimeError.h"
#include "search/ProgressDisplay.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace glim {

namespace {

using FolderId = std::pair<dev_t, ino_t>;

struct Entry {
    QString name;
    QString key; // the name upper-cased, for the listing order
    bool isFolder;
    mode_t mode; // of the entry itself, symbolic links followed; 0 when it cannot be read
};

// The file system's own listing order compares names upper-cased (so "_" comes after the
// letters), then as they are. `keyA` and `keyB` are the names upper-cased.
bool listedBefore(const QString& keyA, const QString& a, const QString& keyB, const QString& b) {
    const int folded = keyA.compare(keyB);
    return folded != 0 ? folded < 0 : a.compare(b) < 0;
}

bool statPath(const QByteArray& native, struct stat& st) {
    return ::stat(native.constData(), &st) == 0;
}

/// Reads a folder's entries, sorted in listing order. Throws RuntimeError when the folder cannot
/// be opened (70 for permission, 76 for a missing path).
std::vector<Entry> readFolder(const QString& folder) {
    const QByteArray native = encodeBytes(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        throw errorFromErrno(errno, folder, true);
    std::vector<Entry> entries;
    errno = 0;
    while (const dirent* d = ::readdir(dir)) {
        const char* raw = d->d_name;
        if ((raw[0] == '.' && raw[1] == 0) || (raw[0] == '.' && raw[1] == '.' && raw[2] == 0))
            continue;
        Entry e{decodeBytes(QByteArray(raw)), {}, false, 0};
        e.key = e.name.toUpper();
        if (d->d_type == DT_DIR) {
            e.isFolder = true;
            e.mode = S_IFDIR;
        } else if (d->d_type == DT_REG) {
            e.mode = S_IFREG;
        } else {
            // Links and entries of unknown type are looked through.
            struct stat st {};
            QByteArray path = native;
            if (!path.endsWith('/'))
                path += '/';
            path += raw;
            if (statPath(path, st)) {
                e.mode = st.st_mode;
                e.isFolder = S_ISDIR(st.st_mode);
            }
        }
        entries.push_back(std::move(e));
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0)
        throw errorFromErrno(readError, folder, true);
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return listedBefore(a.key, a.name, b.key, b.name); });
    return entries;
}

void walk(QStringList& folders, bool recurse, std::set<FolderId>& visited, ErrorTrap& trap) {
    QStringList found;
    for (qsizetype i = 0; i < folders.size();) {
        const QString folder = folders[i];
        bool dropped = false;
        try {
            struct stat st {};
            const QByteArray native = encodeBytes(folder);
            if (!statPath(native, st) || !S_ISDIR(st.st_mode)) {
                ++i;
                continue;
            }
            if (native.size() >= PathLimitBytes) {
                ++i;
                continue;
            }
            PumpEvents();
            if (!visited.insert({st.st_dev, st.st_ino}).second) {
                // Reached again (through a link, or listed twice): its content is already in.
                folders.removeAt(i);
                continue;
            }
            for (const Entry& e : readFolder(folder)) {
                if (!e.isFolder)
                    continue;
                PumpEvents();
                if (HasBadCharacters(e.name))
                    continue;
                found << folder + e.name + u'/';
            }
        } catch (const RuntimeError& e) {
            if (e.number() == PermissionDenied || e.number() == PathNotFound) {
                folders.removeAt(i);
                dropped = true;
            }
        } catch (...) {
        }
        if (!dropped)
            ++i;
    }

    trap(300, [&] {
        if (recurse && !found.isEmpty())
            walk(found, true, visited, trap);
    });
    trap(310, [&] {
        for (const QString& sub : std::as_const(found)) {
            if (IsFolder(sub)) {
                PumpEvents();
                folders << sub;
            }
        }
    });
}

} // namespace

bool IsFolder(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && statPath(encodeBytes(path), st) && S_ISDIR(st.st_mode);
}

bool IsExistingFile(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && statPath(encodeBytes(path), st) && !S_ISDIR(st.st_mode);
}

bool IsHiddenWritableFile(const QString& path) {
    if (!FileNameFromPath(path).startsWith(u'.'))
        return false;
    struct stat st {};
    return statPath(encodeBytes(path), st) && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR);
}

bool ListingOrderLess(const QString& a, const QString& b) {
    return listedBefore(a.toUpper(), a, b.toUpper(), b);
}

bool MatchesWildcard(const QString& name, const QString& pattern) {
    if (pattern == u"*.*" || pattern == u"*")
        return true;
    // Iterative glob with one back-tracking point, comparing characters without case.
    qsizetype n = 0, p = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() &&
            (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++n, ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            mark = n;
        } else if (star >= 0) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

void GetSubDirectories2016(QStringList& folders, bool recurse, MessageBoxes& boxes) {
    ErrorTrap trap(boxes, folderWalkLocation());
    std::set<FolderId> visited;
    walk(folders, recurse, visited, trap);
}

QStringList GetFilesInFolder(const QString& folder, const QString& pattern) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    QStringList names;
    try {
        for (const Entry& e : readFolder(base)) {
            // An entry the listing saw as a file, or whose target could be read, exists: this is
            // the existence test without a second look at every file.
            if (!e.isFolder && e.mode != 0 && MatchesWildcard(e.name, pattern))
                names << e.name;
        }
    } catch (const RuntimeError&) {
        // A folder that cannot be listed has no files to give.
    }
    return names;
}

QStringList ScanFolderTree(const QString& folder, const QString& pattern, MessageBoxes& boxes) {
    QStringList set{folder + u'/'};
    GetSubDirectories2016(set, true, boxes);
    QStringList rows;
    for (const QString& entry : std::as_const(set)) {
        const QString dir = entry.left(entry.size() - 1);
        const QStringList names = GetFilesInFolder(dir, pattern);
        for (const QString& name : names) {
            if (name.startsWith(u'~'))
                continue;
            const QString path = dir + u'/' + name;
            if (IsHiddenWritableFile(path)) // names come from GetFilesInFolder: they exist
                continue;
            rows << RemoveDoubleBackslashes(path);
        }
    }
    return rows;
}

QStringList LocalPathsOfUrls(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        QString path = decodeBytes(bytes);
        // A dropped folder may come with a trailing slash; the root stays "/".
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        paths << path;
    }
    return paths;
}

} // namespace glim
