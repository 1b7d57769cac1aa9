// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

namespace glim {

/// What tells one state of a file from another: any difference means ExifTool must read it again.
/// The status-change time catches a modification time that a tool has put back.
struct FileIdentity {
    QByteArray pathBytes; ///< the real bytes of the absolute path, as the file system knows it
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    /// False on a file system whose times cannot be trusted to show an edit (see
    /// KeepsTrustworthyTimes): such a file is read afresh every time, never remembered.
    bool cacheable = true;

    bool operator==(const FileIdentity&) const = default;
};

/// Whether a file system of this statfs f_type records every change in the times the identity
/// compares. FAT, exFAT and NTFS keep no status-change time (Linux makes one up from the
/// modification time), and a FUSE file system may be anything behind: an edit in place that keeps
/// size and modification time would go unseen.
bool KeepsTrustworthyTimes(qint64 fileSystemType);

/// The bytes of a path as the file system takes them, made absolute against the current folder
/// (as bytes: a current folder whose name is not UTF-8 stays right). Empty when the current
/// folder cannot be had and the path is relative.
QByteArray AbsolutePathBytes(const QString& path);

/// AbsolutePathBytes for a list, the current folder asked once.
std::vector<QByteArray> AbsolutePathBytes(const QStringList& paths);

/// Stats the file, following links. nullopt when it cannot be stat'ed (`*statError` set to the
/// errno) or is not a regular file (`*statError` set to 0): a pipe or a device has no state
/// worth remembering. A relative path is made absolute by AbsolutePathBytes. Identify a file
/// before reading it: a file that changes during the read then no longer matches what was stored.
std::optional<FileIdentity> IdentifyFile(const QString& path, int* statError = nullptr);

/// IdentifyFile for files [begin, end) of a list made by AbsolutePathBytes, on this thread, in
/// the list's order. Files of one folder that follow each other are stat'ed from that folder,
/// without walking its path again. Stops (the files left unidentified) once it sees `cancelled`.
std::vector<std::optional<FileIdentity>> IdentifyAbsolute(const std::vector<QByteArray>& paths, size_t begin,
                                                          size_t end,
                                                          const std::atomic<bool>* cancelled = nullptr);

/// IdentifyFile for a whole list, in its order.
std::vector<std::optional<FileIdentity>> IdentifyFiles(const QStringList& paths);

} // namespace glim
