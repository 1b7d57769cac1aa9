// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Where the cache lives on disk, and what it may trust there. The folder and its files hold what
// ExifTool read from the user's photos (places, serial numbers): they are the user's alone, and
// nothing found in their place is written through or opened as ours.
namespace glim::cache_files {

/// Makes the folder when missing (each new level 0700), and gives its real path, which the
/// database is opened under. The folder that holds it must be closed to other users' writes (or
/// sticky, as /tmp is), and the folder itself, when a link, the user's own (or root's): a link is
/// followed only then. A folder of ours open to others is closed to them (0700 at most). nullopt,
/// with a reason, when it cannot be made, is refused, is no folder, or is another user's.
std::optional<QByteArray> PrepareFolder(const QByteArray& folder, QString* reason);

/// The real path of an existing cache folder, after the checks PrepareFolder makes, without
/// making or changing anything. nullopt with an empty reason when there is no such folder.
std::optional<QByteArray> FindFolder(const QByteArray& folder, QString* reason);

/// Readies the database file `path` (in a folder PrepareFolder gave) before SQLite opens it.
/// When the file, its "-wal" or its "-shm" is anything but a regular file of ours (a folder, a
/// FIFO, a link, another user's file), the set is moved aside (MoveAside) and `*note` says so.
/// A missing database file is made 0600, whatever the umask, so that the journal files SQLite
/// makes beside it take the same mode. False, with a reason, when no file fit for the cache can be
/// had.
bool PrepareFile(const QByteArray& path, QString* note, QString* reason);

/// Closes the files of a database known to be our cache to other users (those of an earlier
/// Glimmerine may be open to them).
void CloseToOthers(const QByteArray& path);

/// Removes the database file `path` and its journal files, links and all, without following any;
/// a folder in the place of one is left alone. False, with a reason, when one could not be removed.
bool Remove(const QByteArray& path, QString* reason);

/// Moves the database file and its journal files aside, untouched: "metadata.sqlite" becomes
/// "metadata.sqlite.damaged" and its "-wal" "metadata.sqlite.damaged-wal", so that they still
/// open together. One such set is kept: an older one is replaced.
void MoveAside(const QByteArray& path);

} // namespace glim::cache_files
