// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkingFolder.h"

#include "common/NativeText.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim {

namespace {

const char FolderPrefix[] = "glimmerine-";

// Removes the folder's files and the folder, if no program holds its lock.
void removeIfAbandoned(int parent, const char* name) {
    // O_NOFOLLOW keeps a symlink bearing the prefix from leading elsewhere. The non-blocking
    // exclusive flock fails while a running program holds its lock on the folder, which is then
    // left alone.
    const int dir = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return;
    if (::flock(dir, LOCK_EX | LOCK_NB) == 0) {
        // The listing gets a duplicate descriptor because closedir closes the one it is given,
        // while `dir` must stay open for the unlinks made relative to it and to hold the lock
        // until the folder is gone.
        if (DIR* listing = ::fdopendir(::dup(dir))) {
            while (const dirent* entry = ::readdir(listing)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    ::unlinkat(dir, entry->d_name, 0);
            }
            ::closedir(listing);
        }
        ::unlinkat(parent, name, AT_REMOVEDIR);
    }
    ::close(dir);
}

} // namespace

QString TemporaryFolder() {
    const QString temp = qEnvironmentVariable("TEMP");
    return temp.isEmpty() ? QDir::tempPath() : temp;
}

WorkingFolder::WorkingFolder(std::function<void(const QString&)> onCreated)
    : m_onCreated(std::move(onCreated)) {
    RemoveAbandoned();
}

WorkingFolder::~WorkingFolder() {
    // The folder goes before its lock is closed, so another program never finds it unlocked while
    // it still exists.
    m_dir.reset();
    if (m_lock >= 0)
        ::close(m_lock);
}

void WorkingFolder::RemoveAbandoned(int minimumAgeSeconds) {
    const int parent = ::open(encodeBytes(TemporaryFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return;
    DIR* listing = ::fdopendir(::dup(parent));
    if (!listing) {
        ::close(parent);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strncmp(entry->d_name, FolderPrefix, sizeof FolderPrefix - 1) != 0)
            continue;
        struct stat info {};
        // Only real directories owned by this user and last changed at least minimumAgeSeconds ago
        // are tried. With the default of 10, one changed 4 seconds ago is skipped.
        if (::fstatat(parent, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::geteuid() || now - info.st_mtime < minimumAgeSeconds)
            continue;
        removeIfAbandoned(parent, entry->d_name);
    }
    ::closedir(listing);
    ::close(parent);
}

void WorkingFolder::make() const {
    // call_once makes the folder at most once, even when several const calls race. A failed
    // attempt is not tried again, so isValid stays false for the object's life and onCreated is
    // never called.
    std::call_once(m_made, [this] {
        m_dir = std::make_unique<QTemporaryDir>(
            QDir(TemporaryFolder())
                .absoluteFilePath(QString::fromLatin1(FolderPrefix) + QStringLiteral("XXXXXX")));
        if (!m_dir->isValid())
            return;
        // Held until the folder goes: see RemoveAbandoned.
        m_lock = ::open(encodeBytes(m_dir->path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_lock >= 0)
            ::flock(m_lock, LOCK_EX | LOCK_NB);
        if (m_onCreated)
            m_onCreated(m_dir->path());
    });
}

bool WorkingFolder::isValid() const {
    make();
    return m_dir && m_dir->isValid();
}

QString WorkingFolder::path() const {
    return isValid() ? m_dir->path() : QString();
}

QString WorkingFolder::errorString() const {
    make();
    return m_dir ? m_dir->errorString() : QString();
}

bool WorkingFolder::exists() const {
    return m_dir && m_dir->isValid();
}

void WorkingFolder::remove() {
    if (exists())
        m_dir->remove();
}

} // namespace glim
