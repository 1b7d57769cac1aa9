// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <sys/types.h>

namespace glim {

/// Makes the program's end clean up the way closing it does, however it ends: SIGTERM, SIGINT,
/// SIGHUP and SIGPIPE, and also exit() (a normal end, or Qt ending the program when the X
/// connection breaks). The running children (with all they started) are ended and the working
/// folder is removed; after a signal the program then ends as the signal would have ended it.
void InstallTerminationCleanup(const QString& workingFolder = {});

/// Names (again) the working folder to remove; an empty path means none. The folder may be named
/// long after the cleanup was installed, and only its own entries are removed, not sub-folders.
void SetCleanupFolder(const QString& workingFolder);

/// The process starter reports each child's process group as it starts and ends.
void NoteChildGroup(pid_t group, bool running);

/// The cleanup itself, as the end of the program runs it (for tests): ends the noted children and
/// removes the folder's files and the folder.
void RunTerminationCleanup();

} // namespace glim
