// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <climits>
#include <functional>

namespace glim {

class ErrorBoxDisplay;

/// Set from another thread to end a walk early: it stops at the next folder and hands over
/// nothing more.
using WalkStop = std::atomic<bool>;

/// Paths are accepted only while their UTF-8 form is shorter than the platform's limit.
inline constexpr int PathLimitBytes = PATH_MAX;

/// True for an existing folder (symbolic links followed); never fails.
bool IsFolder(const QString& path);

/// Hidden (a dot name) and writable by its owner: the one attribute set the scans leave out.
bool IsHiddenWritableFile(const QString& path);

/// Wildcard match, ignoring case: "*" any run, "?" one character; "*.*" matches every name, with
/// or without a dot (a user asking for "*.*" means every file, not only names with a dot).
bool MatchesWildcard(const QString& name, const QString& pattern);

/// Extends `folders` (each entry ending in "/") in place, breadth first: the entries that survive,
/// then all their sub-folders, then all of theirs, and so on. A folder that cannot be read for
/// want of permission, or that is missing, is dropped with everything below it; only a given entry
/// that is no folder at all stays as given (it has nothing to list). No folder is visited twice,
/// so symbolic-link loops end, and each is examined once. `boxes` reports failures of the walk
/// itself. Never touches the event loop, so it may run on any thread; when `stop` is set it ends
/// early with the set as far as it got.
void ListFolderTree(QStringList& folders, bool recurse, ErrorBoxDisplay& boxes,
                    const WalkStop* stop = nullptr);

/// The names of the regular files (symbolic links followed) in `folder` that match `pattern`, in
/// listing order. FIFOs, sockets and devices are never listed, nor files that could not be opened
/// by their full path: none whose path reaches PathLimitBytes, none of a folder that can be listed
/// but not entered.
QStringList GetFilesInFolder(const QString& folder, const QString& pattern);

/// The whole scan of one chosen or dropped folder: every file under it that matches `pattern`,
/// folder by folder, as the rows to append (names starting with "~" and hidden writable files
/// left out, paths cleaned of doubled slashes).
QStringList ScanFolderTree(const QString& folder, const QString& pattern, ErrorBoxDisplay& boxes);

/// The same scan, its rows handed to `deliver` in batches as the folders are listed, in the same
/// order; nothing more is delivered once `stop` is set.
void ScanFolderTree(const QString& folder, const QString& pattern, ErrorBoxDisplay& boxes,
                    const std::function<void(QStringList)>& deliver, const WalkStop* stop = nullptr);

/// The local paths that a drop carries, in order (other addresses left out). Names that are not
/// UTF-8 keep their bytes.
QStringList LocalPathsOfUrls(const QList<QUrl>& urls);

} // namespace glim
