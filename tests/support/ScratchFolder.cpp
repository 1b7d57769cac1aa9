// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScratchFolder.h"

#include "common/NativeText.h"

#include <QDir>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim::test {

namespace {

// Empties the folder open as `fd`, which this call closes.
bool emptyFolder(int fd) {
    // On success the DIR takes over `fd` and closedir closes it. On failure this call closes `fd`
    // itself.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Skips the "." and ".." entries.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        struct stat st {};
        // With AT_SYMLINK_NOFOLLOW, a symlink to a folder counts as a link and is unlinked, not
        // descended into.
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // A folder a test locked opens again; where it cannot, the open below says so.
            [[maybe_unused]] const int unlocked = ::fchmodat(fd, name, 0700, 0);
            // O_NOFOLLOW refuses a name that was swapped for a symlink since the stat.
            const int child = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // Failures only clear `ok` and never stop the walk. Removal goes on for every entry,
            // and the child descriptor is closed inside emptyFolder.
            ok = child >= 0 && emptyFolder(child) && ok;
            ok = ::unlinkat(fd, name, AT_REMOVEDIR) == 0 && ok;
        } else {
            ok = ::unlinkat(fd, name, 0) == 0 && ok;
        }
    }
    ::closedir(dir);
    return ok;
}

} // namespace

bool removeTree(const QByteArray& nativePath) {
    // An empty path is refused, which also covers a ScratchFolder whose mkdtemp failed.
    if (nativePath.isEmpty())
        return false;
    ::chmod(nativePath.constData(), 0700);
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A folder that does not exist counts as removed, because nothing is left.
    if (fd < 0)
        return errno == ENOENT;
    const bool emptied = emptyFolder(fd);
    // rmdir is tried even when emptying failed, and the result is true only if both succeeded.
    return ::rmdir(nativePath.constData()) == 0 && emptied;
}

ScratchFolder::ScratchFolder() {
    QByteArray pattern = encodeBytes(QDir::tempPath()) + "/glimmerine-test-XXXXXX";
    // mkdtemp replaces XXXXXX in place and creates the folder with mode 0700. If it fails,
    // m_native stays empty and isValid() is false.
    if (::mkdtemp(pattern.data()))
        m_native = pattern;
}

ScratchFolder::~ScratchFolder() {
    removeTree(m_native);
}

QString ScratchFolder::path() const {
    return decodeBytes(m_native);
}

QString ScratchFolder::filePath(const QString& name) const {
    return path() + u'/' + name;
}

} // namespace glim::test
