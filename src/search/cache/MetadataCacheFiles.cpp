// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataCacheFiles.h"

#include "common/NativeText.h"

#include <QCoreApplication>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim::cache_files {

namespace {

const char* const Companions[] = {"", "-wal", "-shm", "-journal"};

QString Shown(const QByteArray& path) {
    return displayEscaped(decodeBytes(path));
}

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The path and what the system said of it.
QString Failed(const QByteArray& path, int error) {
    //: %1 is a path, %2 the system's message, such as "Permission denied".
    return QCoreApplication::translate("glim::MetadataCache", "%1: %2").arg(Shown(path), SystemError(error));
}

bool MakeFolders(const QByteArray& path, QString* reason) {
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray prefix = slash < 0 ? path : path.left(slash);
        if (!prefix.isEmpty() && ::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST) {
            *reason = Failed(prefix, errno);
            return false;
        }
        if (slash < 0)
            return true;
    }
}

// What stands in the place of a file of ours, in words; empty when it is a regular file of ours.
QString Stranger(const struct stat& st) {
    if (S_ISLNK(st.st_mode))
        //: Said of what stands where a file of the metadata cache should be: "%1 was %2".
        return QCoreApplication::translate("glim::MetadataCache", "a symbolic link");
    if (S_ISDIR(st.st_mode))
        return QCoreApplication::translate("glim::MetadataCache", "a folder");
    if (!S_ISREG(st.st_mode))
        return QCoreApplication::translate("glim::MetadataCache", "not a regular file");
    if (st.st_uid != ::geteuid())
        return QCoreApplication::translate("glim::MetadataCache", "another user's file");
    return {};
}

QByteArray ParentOf(const QByteArray& folder) {
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : folder.left(slash);
}

bool OursOrRoots(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

// Whoever may write to the folder that holds ours could rename ours away and leave a link to any
// folder in its place: refused, as OpenSSH refuses keys kept under such folders. The sticky bit
// (/tmp) keeps them to their own entries; the folder's owner may always write to it.
bool CheckParent(const QByteArray& parent, QString* reason) {
    struct stat st {};
    if (::stat(parent.constData(), &st) != 0) {
        *reason = Failed(parent, errno);
        return false;
    }
    const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0;
    if (othersWrite || !OursOrRoots(st.st_uid)) {
        *reason = QCoreApplication::translate("glim::MetadataCache",
                                              "other users can write to %1, which holds the cache folder")
                      .arg(Shown(parent));
        return false;
    }
    return true;
}

// The folder (which exists) is followed to its real path when it is a link of the user's own,
// and must be a folder of the user's.
std::optional<QByteArray> Resolve(const QByteArray& folder, QString* reason) {
    struct stat st {};
    if (::lstat(folder.constData(), &st) != 0) {
        *reason = Failed(folder, errno);
        return std::nullopt;
    }
    if (S_ISLNK(st.st_mode) && !OursOrRoots(st.st_uid)) {
        *reason =
            QCoreApplication::translate("glim::MetadataCache", "%1 is a symbolic link made by another user")
                .arg(Shown(folder));
        return std::nullopt;
    }
    char resolved[PATH_MAX];
    if (!::realpath(folder.constData(), resolved)) {
        *reason = Failed(folder, errno);
        return std::nullopt;
    }
    const QByteArray real(resolved);
    if (::stat(real.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *reason = QCoreApplication::translate("glim::MetadataCache", "%1 is not a folder").arg(Shown(folder));
        return std::nullopt;
    }
    if (st.st_uid != ::geteuid()) {
        *reason =
            QCoreApplication::translate("glim::MetadataCache", "%1 belongs to another user").arg(Shown(real));
        return std::nullopt;
    }
    return real;
}

QByteArray WithoutTrailingSlashes(QByteArray folder) {
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

} // namespace

std::optional<QByteArray> PrepareFolder(const QByteArray& given, QString* reason) {
    const QByteArray folder = WithoutTrailingSlashes(given);
    const QByteArray parent = ParentOf(folder);
    if (!MakeFolders(parent, reason) || !CheckParent(parent, reason))
        return std::nullopt;
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
        *reason = Failed(folder, errno);
        return std::nullopt;
    }
    const std::optional<QByteArray> real = Resolve(folder, reason);
    if (!real)
        return std::nullopt;
    struct stat st {};
    // Only taken from: what the owner may do is the owner's choice.
    if (::stat(real->constData(), &st) != 0 ||
        ((st.st_mode & 077) != 0 && ::chmod(real->constData(), st.st_mode & 0700) != 0)) {
        //: %1 is the cache's folder, %2 the system's message.
        *reason = QCoreApplication::translate("glim::MetadataCache",
                                              "%1 is open to other users and cannot be closed: %2")
                      .arg(Shown(*real), SystemError(errno));
        return std::nullopt;
    }
    return real;
}

std::optional<QByteArray> FindFolder(const QByteArray& given, QString* reason) {
    const QByteArray folder = WithoutTrailingSlashes(given);
    struct stat st {};
    if (::lstat(folder.constData(), &st) != 0 && errno == ENOENT) {
        reason->clear();
        return std::nullopt;
    }
    if (!CheckParent(ParentOf(folder), reason))
        return std::nullopt;
    return Resolve(folder, reason);
}

bool PrepareFile(const QByteArray& path, QString* note, QString* reason) {
    for (const char* companion : Companions) {
        const QByteArray name = path + companion;
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0)
            continue;
        const QString stranger = Stranger(st);
        if (!stranger.isEmpty()) {
            MoveAside(path);
            //: %1 is a file's path, %2 what it was, such as "a symbolic link".
            *note = QCoreApplication::translate("glim::MetadataCache",
                                                "metadata cache: %1 was %2; it was moved aside and made anew")
                        .arg(Shown(name), stranger);
            if (::lstat(name.constData(), &st) == 0) {
                //: %1 is a file's path, %2 what it is, such as "a symbolic link".
                *reason =
                    QCoreApplication::translate("glim::MetadataCache",
                                                "metadata cache not used: %1 is %2 and cannot be moved aside")
                        .arg(Shown(name), stranger);
                return false;
            }
            break;
        }
    }
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    } else if (errno != EEXIST) {
        //: %1 is the cache's path, %2 the system's message.
        *reason = QCoreApplication::translate("glim::MetadataCache", "metadata cache not used: %1: %2")
                      .arg(Shown(path), SystemError(errno));
        return false;
    }
    return true;
}

void CloseToOthers(const QByteArray& path) {
    for (const char* companion : Companions) {
        const QByteArray name = path + companion;
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
            ::chmod(name.constData(), st.st_mode & 0700);
    }
}

bool Remove(const QByteArray& path, QString* reason) {
    for (const char* companion : Companions) {
        const QByteArray name = path + companion;
        struct stat st {};
        // A folder in the place of a file is none of ours: left alone, as anything else there.
        if (::lstat(name.constData(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (::unlink(name.constData()) != 0 && errno != ENOENT) {
            *reason = Failed(name, errno);
            return false;
        }
    }
    return true;
}

void MoveAside(const QByteArray& path) {
    for (const char* companion : Companions) {
        const QByteArray aside = path + ".damaged" + companion;
        // A journal of an older set would otherwise be taken for this one's.
        if (::rename((path + companion).constData(), aside.constData()) != 0 && errno == ENOENT)
            ::unlink(aside.constData());
    }
}

} // namespace glim::cache_files
