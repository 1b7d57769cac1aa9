// SPDX-License-Identifier: GPL-3.0-or-later
#include "SmallDisk.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace glim::test {

SmallDisk::SmallDisk(int kilobytes) {
    // With no scratch folder there is nothing to mount on, so m_why explains why and m_mounted
    // stays false.
    if (!m_folder.isValid()) {
        m_why = QStringLiteral("no scratch folder for the mount point");
        return;
    }
    // For kilobytes=64 the options read "size=64k,mode=0777". The mode lets any user write in the
    // mount.
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    // Mounting needs the privilege to mount. On failure, m_why records the size and the strerror
    // text.
    if (::mount("tmpfs", m_folder.nativePath().constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        m_why = QStringLiteral("a %1 KB tmpfs cannot be mounted here: %2")
                    .arg(kilobytes)
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk() {
    // MNT_DETACH unmounts even while files in the mount are still open. This body runs before
    // m_folder's destructor, so removeTree then sees the folder under the mount.
    if (m_mounted)
        ::umount2(m_folder.nativePath().constData(), MNT_DETACH);
}

// Appends zeroed 512-byte blocks to ".filler" until write returns 0 or fails, for example once the
// disk is full. The file is left in place, so the disk stays full.
void SmallDisk::fill() {
    const QByteArray filler = m_folder.nativePath() + "/.filler";
    const int fd = ::open(filler.constData(), O_CREAT | O_WRONLY | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const char block[512] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    ::close(fd);
}

} // namespace glim::test
