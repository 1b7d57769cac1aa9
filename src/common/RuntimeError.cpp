// SPDX-License-Identifier: GPL-3.0-or-later
#include "RuntimeError.h"

#include <cerrno>
#include <cstring>

namespace glim {

RuntimeError errorFromErrno(int err, const QString& path, bool isFolder) {
    switch (err) {
    case ENOENT:
        if (isFolder)
            return RuntimeError(QStringLiteral("Path not found: %1").arg(path), PathNotFound);
        return RuntimeError(QStringLiteral("File not found: %1").arg(path), FileNotFound);
    case ENOTDIR:
        return RuntimeError(QStringLiteral("Path not found: %1").arg(path), PathNotFound);
    case EACCES:
    case EPERM:
        return RuntimeError(QStringLiteral("Permission denied: %1").arg(path), PermissionDenied);
    default:
        return RuntimeError(QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(std::strerror(err)), path));
    }
}

} // namespace glim
