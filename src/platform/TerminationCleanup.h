#pragma once

#include <QString>

#include <sys/types.h>

namespace glim {

/// Makes SIGTERM, SIGINT and SIGHUP end the program the way closing it does: the running
/// children (with all they started) are ended and the working folder is removed; then the program
/// ends as the signal would have ended it.
void InstallTerminationCleanup(const QString& workingFolder);

/// The process starter reports each child's process group as it starts and ends.
void NoteChildGroup(pid_t group, bool running);

} // namespace glim
