// SPDX-License-Identifier: GPL-3.0-or-later
#include "RuntimeError.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace glim {

namespace {

QString pathNotFound(const QString& path) {
    //: %1 is a folder's path, or a path through something that is no folder.
    return QCoreApplication::translate("glim::RuntimeError", "Path not found: %1").arg(path);
}

} // namespace

RuntimeError errorFromErrno(int err, const QString& path, bool isFolder) {
    switch (err) {
    case ENOENT:
        if (isFolder)
            return RuntimeError(pathNotFound(path), PathNotFound);
        //: %1 is a file's path.
        return RuntimeError(QCoreApplication::translate("glim::RuntimeError", "File not found: %1").arg(path),
                            FileNotFound);
    case ENOTDIR:
        return RuntimeError(pathNotFound(path), PathNotFound);
    case EACCES:
    case EPERM:
        //: %1 is a file's or folder's path.
        return RuntimeError(
            QCoreApplication::translate("glim::RuntimeError", "Permission denied: %1").arg(path),
            PermissionDenied);
    default:
        //: %1 is the system's message, %2 a file's or folder's path.
        return RuntimeError(QCoreApplication::translate("glim::RuntimeError", "%1: %2")
                                .arg(QString::fromLocal8Bit(std::strerror(err)), path));
    }
}

} // namespace glim
