// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileIdentity.h"

#include "NativeText.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace glim {

namespace {

// statfs f_type values (linux/magic.h; the two NTFS drivers report different ones).
constexpr qint64 FatType = 0x4d44;
constexpr qint64 ExfatType = 0x2011bab0;
constexpr qint64 NtfsType = 0x5346544e;
constexpr qint64 Ntfs3Type = 0x7366746e;
constexpr qint64 FuseType = 0x65735546; // fuseblk (ntfs-3g, exfat-fuse) and every other FUSE

QByteArray CurrentFolder() {
    char here[PATH_MAX];
    return ::getcwd(here, sizeof here) ? QByteArray(here) : QByteArray();
}

QByteArray AbsoluteBytes(const QString& path, const QByteArray& here) {
    QByteArray bytes = encodeBytes(path);
    if (!bytes.startsWith('/'))
        return here.isEmpty() ? QByteArray() : here + '/' + bytes;
    return bytes;
}

std::optional<FileIdentity> IdentityFromStat(const QByteArray& pathBytes, const struct stat& st) {
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    FileIdentity id;
    id.pathBytes = pathBytes;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return id;
}

// A file system whose type cannot be told is trusted: most are, and distrust would make every file
// on it be read again at each search.
bool TrustedAt(const QByteArray& path) {
    struct statfs fs {};
    return ::statfs(path.constData(), &fs) != 0 || KeepsTrustworthyTimes(qint64(fs.f_type));
}

// What each device's file system was found to be: a list holds few devices, and one statfs for
// each, not for each file, keeps a long list cheap to look at.
class TrustByDevice {
public:
    bool trusted(quint64 device, const QByteArray& path) {
        for (const auto& [known, trusted] : m_known) {
            if (known == device)
                return trusted;
        }
        const bool trusted = TrustedAt(path);
        m_known.emplace_back(device, trusted);
        return trusted;
    }

private:
    std::vector<std::pair<quint64, bool>> m_known;
};

} // namespace

bool KeepsTrustworthyTimes(qint64 fileSystemType) {
    switch (fileSystemType) {
    case FatType:
    case ExfatType:
    case NtfsType:
    case Ntfs3Type:
    case FuseType:
        return false;
    default:
        return true;
    }
}

QByteArray AbsolutePathBytes(const QString& path) {
    const QByteArray bytes = encodeBytes(path);
    return bytes.startsWith('/') ? bytes : AbsoluteBytes(path, CurrentFolder());
}

std::vector<QByteArray> AbsolutePathBytes(const QStringList& paths) {
    const QByteArray here = CurrentFolder();
    std::vector<QByteArray> out;
    out.reserve(size_t(paths.size()));
    for (const QString& path : paths)
        out.push_back(AbsoluteBytes(path, here));
    return out;
}

std::optional<FileIdentity> IdentifyFile(const QString& path, int* statError) {
    QByteArray bytes = AbsolutePathBytes(path);
    struct stat st {};
    if (bytes.isEmpty() || ::stat(bytes.constData(), &st) != 0) {
        if (statError)
            *statError = bytes.isEmpty() ? ENOENT : errno;
        return std::nullopt;
    }
    if (statError)
        *statError = 0;
    std::optional<FileIdentity> id = IdentityFromStat(std::move(bytes), st);
    if (id)
        id->cacheable = TrustedAt(id->pathBytes);
    return id;
}

std::vector<std::optional<FileIdentity>> IdentifyAbsolute(const std::vector<QByteArray>& paths, size_t begin,
                                                          size_t end, const std::atomic<bool>* cancelled) {
    std::vector<std::optional<FileIdentity>> out(end - begin);
    TrustByDevice trust;
    // Each file is stat'ed from an open handle on its folder, kept while the folder repeats.
    QByteArray folder;
    int folderFd = -1;
    for (size_t i = begin; i < end && !(cancelled && cancelled->load(std::memory_order_relaxed)); ++i) {
        const QByteArray& bytes = paths[i];
        const qsizetype slash = bytes.lastIndexOf('/');
        if (slash < 0 || slash + 1 == bytes.size())
            continue;
        if (folderFd < 0 || QByteArrayView(bytes.constData(), slash) != QByteArrayView(folder)) {
            if (folderFd >= 0)
                ::close(folderFd);
            folder = bytes.left(slash);
            folderFd = ::open(slash == 0 ? "/" : folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        struct stat st {};
        const int rc = folderFd >= 0 ? ::fstatat(folderFd, bytes.constData() + slash + 1, &st, 0)
                                     : ::stat(bytes.constData(), &st);
        if (rc != 0)
            continue;
        std::optional<FileIdentity>& id = out[i - begin] = IdentityFromStat(bytes, st);
        if (id)
            id->cacheable = trust.trusted(id->device, bytes);
    }
    if (folderFd >= 0)
        ::close(folderFd);
    return out;
}

std::vector<std::optional<FileIdentity>> IdentifyFiles(const QStringList& paths) {
    return IdentifyAbsolute(AbsolutePathBytes(paths), 0, size_t(paths.size()));
}

} // namespace glim
