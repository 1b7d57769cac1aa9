// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderWalk.h"

#include "common/ErrorTrap.h"
#include "common/FileHelpers.h"
#include "common/NativeText.h"
#include "common/RuntimeError.h"

#include <QElapsedTimer>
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

// A batch goes to the list when it is this large, or when it has waited this long: the list
// fills as the walk goes without one update per file.
constexpr qsizetype BatchRows = 2048;
constexpr qint64 BatchWaitMs = 100;

bool stopped(const WalkStop* stop) {
    return stop && stop->load(std::memory_order_relaxed);
}

struct Entry {
    QString name;
    QString key; // the name upper-cased, for the listing order
    bool isFolder;
    mode_t mode;    // of the entry itself, symbolic links followed; 0 when it cannot be read
    qsizetype size; // of the name in bytes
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

// The type the listing already knows, so that only links and the unknown need a look of their own.
mode_t modeOfListedType(unsigned char type) {
    switch (type) {
    case DT_DIR:
        return S_IFDIR;
    case DT_REG:
        return S_IFREG;
    case DT_FIFO:
        return S_IFIFO;
    case DT_SOCK:
        return S_IFSOCK;
    case DT_CHR:
        return S_IFCHR;
    case DT_BLK:
        return S_IFBLK;
    default:
        return 0;
    }
}

struct Listing {
    std::vector<Entry> entries;
    bool enterable; // whether its entries can be reached through it, not only named
};

/// Reads a folder's entries, sorted in listing order. Throws RuntimeError when the folder cannot
/// be opened (70 for permission, 76 for a missing path).
Listing readFolder(const QString& folder) {
    const QByteArray native = encodeBytes(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        throw errorFromErrno(errno, folder, true);
    const int fd = ::dirfd(dir);
    // Listing needs read permission only; opening what is listed needs search permission too.
    struct stat self {};
    Listing listing{{}, ::fstatat(fd, ".", &self, 0) == 0};
    errno = 0;
    while (const dirent* d = ::readdir(dir)) {
        const char* raw = d->d_name;
        if ((raw[0] == '.' && raw[1] == 0) || (raw[0] == '.' && raw[1] == '.' && raw[2] == 0))
            continue;
        const QByteArray rawName(raw);
        Entry e{decodeBytes(rawName), {}, false, modeOfListedType(d->d_type), rawName.size()};
        e.key = e.name.toUpper();
        if (e.mode == 0) {
            // Links and entries of unknown type are looked through, relative to the open folder
            // so that a deep path is not walked again for every entry.
            struct stat st {};
            if (::fstatat(fd, raw, &st, 0) == 0)
                e.mode = st.st_mode;
        }
        e.isFolder = S_ISDIR(e.mode);
        listing.entries.push_back(std::move(e));
        errno = 0;
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0)
        throw errorFromErrno(readError, folder, true);
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const Entry& a, const Entry& b) { return listedBefore(a.key, a.name, b.key, b.name); });
    return listing;
}

/// Examines each folder of one level of the walk once, in order, and returns the sub-folders of
/// those that could be read, in parent order and then in listing order. `level` keeps the folders
/// that stay in the set: a folder reached again, or that cannot be read for want of permission or
/// because it is gone, leaves it. An entry that is not a folder, or whose path is too long, is not
/// examined; the caller's own entries keep it, while found ones drop it (it is no folder to add).
QStringList examineLevel(QStringList& level, bool givenByCaller, std::set<FolderId>& visited,
                         const WalkStop* stop) {
    QStringList kept, found;
    for (const QString& folder : std::as_const(level)) {
        if (stopped(stop))
            break;
        bool keep = true;
        try {
            struct stat st {};
            const QByteArray native = encodeBytes(folder);
            if (!statPath(native, st) || !S_ISDIR(st.st_mode) || native.size() >= PathLimitBytes) {
                if (givenByCaller)
                    kept << folder;
                continue;
            }
            if (!visited.insert({st.st_dev, st.st_ino}).second) {
                // Reached again (through a link, or listed twice): its content is already in.
                keep = false;
            } else {
                for (const Entry& e : readFolder(folder).entries) {
                    if (!e.isFolder)
                        continue;
                    if (HasBadCharacters(e.name))
                        continue;
                    found << folder + e.name + u'/';
                }
            }
        } catch (const RuntimeError& e) {
            if (e.number() == PermissionDenied || e.number() == PathNotFound)
                keep = false;
        } catch (...) {
        }
        if (keep)
            kept << folder;
    }
    level = std::move(kept);
    return found;
}

} // namespace

bool IsFolder(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && statPath(encodeBytes(path), st) && S_ISDIR(st.st_mode);
}

bool IsHiddenWritableFile(const QString& path) {
    if (!FileNameFromPath(path).startsWith(u'.'))
        return false;
    struct stat st {};
    return statPath(encodeBytes(path), st) && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR);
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

void ListFolderTree(QStringList& folders, bool recurse, ErrorBoxDisplay& boxes, const WalkStop* stop) {
    ErrorTrap trap(boxes, folderWalkLocation());
    std::set<FolderId> visited;
    // Level by level, each folder examined once: the set grows by every level in turn, which is
    // the breadth-first order of sub-folders within their parents' order.
    QStringList level = examineLevel(folders, true, visited, stop);
    while (!level.isEmpty() && !stopped(stop)) {
        QStringList next;
        bool examined = false;
        trap(300, [&] {
            if (recurse) {
                next = examineLevel(level, false, visited, stop);
                examined = true;
            }
        });
        trap(310, [&] {
            for (const QString& sub : std::as_const(level)) {
                if (examined || IsFolder(sub)) // examined ones are folders already
                    folders << sub;
            }
        });
        level = std::move(next);
    }
}

QStringList GetFilesInFolder(const QString& folder, const QString& pattern) {
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    const qsizetype baseSize = encodeBytes(base).size();
    QStringList names;
    try {
        const Listing listing = readFolder(base);
        if (!listing.enterable)
            return names; // names without files that could be opened
        for (const Entry& e : listing.entries) {
            // Only regular files are files to read: a FIFO would block the reader, a device or a
            // socket has no metadata. A path the system would refuse cannot be opened either.
            if (S_ISREG(e.mode) && baseSize + e.size < PathLimitBytes && MatchesWildcard(e.name, pattern))
                names << e.name;
        }
    } catch (const RuntimeError&) {
        // A folder that cannot be listed has no files to give.
    }
    return names;
}

QStringList ScanFolderTree(const QString& folder, const QString& pattern, ErrorBoxDisplay& boxes) {
    QStringList rows;
    ScanFolderTree(folder, pattern, boxes, [&](QStringList batch) { rows << batch; });
    return rows;
}

void ScanFolderTree(const QString& folder, const QString& pattern, ErrorBoxDisplay& boxes,
                    const std::function<void(QStringList)>& deliver, const WalkStop* stop) {
    QStringList set{folder + u'/'};
    ListFolderTree(set, true, boxes, stop);
    QStringList rows;
    QElapsedTimer sinceDelivery;
    sinceDelivery.start();
    for (const QString& entry : std::as_const(set)) {
        if (stopped(stop))
            return;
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
        if (rows.size() >= BatchRows || (!rows.isEmpty() && sinceDelivery.elapsed() >= BatchWaitMs)) {
            deliver(std::exchange(rows, {}));
            sinceDelivery.restart();
        }
    }
    if (!rows.isEmpty() && !stopped(stop))
        deliver(std::move(rows));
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
