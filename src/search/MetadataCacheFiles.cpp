// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataCacheFiles.h"

#include "common/NativeText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim::cache_files {

namespace {

// Suffixes that name a cache file's companions. The empty first entry stands for the path itself,
// so each loop over this array visits the main file and then the "-wal", "-shm" and "-journal"
// files beside it.
const char* const Companions[] = {"", "-wal", "-shm", "-journal"};

// Turns raw path bytes into text that can be shown in a message, escaped for display.
QString Shown(const QByteArray& path) {
    return displayEscaped(decodeBytes(path));
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Creates each prefix that ends before a slash, then the whole path. The search starts at index 1,
// so a leading '/' is never cut off: "/a/b" tries "/a" and then "/a/b". EEXIST counts as success,
// so this does not check that an existing name is a folder. An empty path makes no call and
// returns true. New folders are asked for with mode 0700, which the umask may narrow further.
bool MakeFolders(const QByteArray& path, QString* reason) {
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray prefix = slash < 0 ? path : path.left(slash);
        if (!prefix.isEmpty() && ::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST) {
            *reason = QStringLiteral("%1: %2").arg(Shown(prefix), SystemError(errno));
            return false;
        }
        if (slash < 0)
            return true;
    }
}

// What stands in the place of a file of ours, in words; empty when it is a regular file of ours.
QString Stranger(const struct stat& st) {
    // The caller gets st from lstat, so a link shows up here as a link and is never followed. That
    // is why it is tested first.
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("a symbolic link");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("not a regular file");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("another user's file");
    return {};
}

} // namespace

// Creates the folder and resolves it to its real path. The result must be a directory owned by the
// effective user, with the group and other bits cleared. On success it returns the resolved path,
// and later names should be built on that path. On failure it fills *reason and returns nothing.
std::optional<QByteArray> PrepareFolder(const QByteArray& folder, QString* reason) {
    if (!MakeFolders(folder, reason))
        return std::nullopt;
    char resolved[PATH_MAX];
    if (!::realpath(folder.constData(), resolved)) {
        *reason = QStringLiteral("%1: %2").arg(Shown(folder), SystemError(errno));
        return std::nullopt;
    }
    const QByteArray real(resolved);
    struct stat st {};
    // The path from realpath holds no links, so stat here looks at the folder itself.
    if (::stat(real.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *reason = QStringLiteral("%1 is not a folder").arg(Shown(folder));
        return std::nullopt;
    }
    if (st.st_uid != ::geteuid()) {
        *reason = QStringLiteral("%1 belongs to another user").arg(Shown(real));
        return std::nullopt;
    }
    // Only taken from: what the owner may do is the owner's choice.
    if ((st.st_mode & 077) != 0 && ::chmod(real.constData(), st.st_mode & 0700) != 0) {
        *reason = QStringLiteral("%1 is open to other users and cannot be closed: %2")
                      .arg(Shown(real), SystemError(errno));
        return std::nullopt;
    }
    return real;
}

// Looks at the main file and each companion without following links. At the first one that is not
// a regular file of this user's, the whole set is moved aside and *note explains it. The cache is
// refused when that name still exists afterwards. The main file is then created only if it is
// absent, and an existing file is accepted as it is.
bool PrepareFile(const QByteArray& path, QString* note, QString* reason) {
    for (const char* companion : Companions) {
        const QByteArray name = path + companion;
        struct stat st {};
        // A name that does not exist is fine, because it will be made when needed.
        if (::lstat(name.constData(), &st) != 0)
            continue;
        const QString stranger = Stranger(st);
        if (!stranger.isEmpty()) {
            // The whole set moves together, not only the odd name, so a main file never stays
            // beside companions taken from it.
            MoveAside(path);
            *note = QStringLiteral("metadata cache: %1 was %2; it was moved aside and made anew")
                        .arg(Shown(name), stranger);
            if (::lstat(name.constData(), &st) == 0) {
                *reason = QStringLiteral("metadata cache not used: %1 is %2 and cannot be moved aside")
                              .arg(Shown(name), stranger);
                return false;
            }
            // Every companion has already been moved, so the later ones need no check.
            break;
        }
    }
    // O_EXCL together with O_NOFOLLOW makes this fail rather than write through anything that
    // appeared at the path. EEXIST means a file is already there. The mode 0600 passes through the
    // umask, so fchmod sets it exactly.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    } else if (errno != EEXIST) {
        *reason = QStringLiteral("metadata cache not used: %1: %2").arg(Shown(path), SystemError(errno));
        return false;
    }
    return true;
}

// Clears the group and other bits on those files of the set that exist and are regular. Links and
// other kinds are left alone, and chmod failures are ignored.
void CloseToOthers(const QByteArray& path) {
    for (const char* companion : Companions) {
        const QByteArray name = path + companion;
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
            ::chmod(name.constData(), st.st_mode & 0700);
    }
}

// Renames each file of the set to path + ".damaged" + suffix, so "c.db-wal" becomes
// "c.db.damaged-wal". A source that does not exist removes any leftover file of the same aside
// name.
void MoveAside(const QByteArray& path) {
    for (const char* companion : Companions) {
        const QByteArray aside = path + ".damaged" + companion;
        // A journal of an older set would otherwise be taken for this one's.
        if (::rename((path + companion).constData(), aside.constData()) != 0 && errno == ENOENT)
            ::unlink(aside.constData());
    }
}

} // namespace glim::cache_files
