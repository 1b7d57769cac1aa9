// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFiles.h"

#include "common/FileHelpers.h"
#include "common/NativeText.h"
#include "common/RuntimeError.h"

#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim {

namespace {

// Reads from the descriptor's current position to its end in 64 KiB pieces, first reserving the
// size fstat reports so a large file is not regrown piece by piece. A read cut short by a signal
// (EINTR) is retried. End of file or any other error stops the loop and returns whatever was read
// so far.
QByteArray readAll(int fd) {
    QByteArray data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        data.reserve(qsizetype(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            data.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    return data;
}

} // namespace

void WriteTextFile(const QString& text, const QString& path) {
    const QByteArray native = encodeBytes(path);
    // An existing regular file is unlinked first so that open creates a new one: the 0600 mode
    // given with O_CREAT applies only to a file being created, and an old file would keep its own
    // mode.
    if (IsRegularFile(path))
        ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw errorFromErrno(errno, path, false);
    const QByteArray bytes = encodeBytes(text);
    qsizetype done = 0;
    // write may take fewer bytes than asked, so `done` moves on by what each call took, and a call
    // cut short by EINTR is tried again. errno is saved before close, which may change it.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw errorFromErrno(err, path, false);
        }
        done += n;
    }
    if (::close(fd) != 0)
        throw errorFromErrno(errno, path, false);
}

QString ReadTextFile(const QString& path) {
    if (!FileExists(path))
        return {};
    const int fd = ::open(encodeBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw errorFromErrno(errno, path, false);
    const QByteArray data = readAll(fd);
    ::close(fd);
    if (data.isEmpty())
        return QStringLiteral("empty file");
    return DecodeDumpBytes(data);
}

QString DecodeDumpBytes(const QByteArray& data) {
    if (data.isEmpty())
        return {};
    const auto first = static_cast<unsigned char>(data.front());
    if (first == 0xFF || first == 0xFE) {
        // Each pair of bytes is one little-endian UTF-16 unit, and an odd last byte is dropped: 5
        // bytes give 2 characters.
        const qsizetype units = data.size() / 2;
        QString text(units, Qt::Uninitialized);
        const auto* src = reinterpret_cast<const uchar*>(data.constData());
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(qFromLittleEndian<quint16>(src + 2 * i));
        return text;
    }
    return QString::fromUtf8(data);
}

void DeleteFileQuiet(const QString& path) {
    const QByteArray native = encodeBytes(path);
    if (::unlink(native.constData()) == 0 || errno == ENOENT)
        return;
    // A file the folder's permissions protect can still go once we may write the folder itself.
    const qsizetype slash = path.lastIndexOf(u'/');
    // Only a slash past the first character leaves a folder to open up: for "/a" the slash is at 0
    // and the root is left as it is.
    if (slash > 0)
        ::chmod(encodeBytes(path.left(slash)).constData(), S_IRWXU);
    ::unlink(native.constData());
}

bool IsRegularFile(const QString& path) {
    struct stat st {};
    return !path.isEmpty() && ::stat(encodeBytes(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace glim
