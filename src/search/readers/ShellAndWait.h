// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <functional>

namespace glim {

class ProcessStarter;

/// Result when the program cannot be started: the object error base plus "file not found".
inline constexpr int StartFailedResult = -2147221504 + 53;
/// Result when the child outlived its time limit and was ended: the object error base plus
/// "this operation returned because the timeout period expired".
inline constexpr int TimedOutResult = -2147221504 + 1460;

/// Result when the child was ended because `keepWaiting` said no more: the object error base plus
/// "the operation was cancelled".
inline constexpr int EndedEarlyResult = -2147221504 + 1223;

/// How often ShellAndWait asks its `keepWaiting` while the child runs.
inline constexpr int KeepWaitingPollMs = 100;

/// Starts `commandLine` (program and arguments) as a child process and blocks until it ends;
/// call it off the window's thread. Returns the child's exit code, StartFailedResult, or, when
/// `timeLimitMs` is above 0 and the child runs longer, TimedOutResult once it has been ended.
/// `keepWaiting`, when given, is asked every KeepWaitingPollMs while the child runs; once it says
/// false the child is ended and the result is EndedEarlyResult.
int ShellAndWait(ProcessStarter& starter, const QStringList& commandLine, int timeLimitMs = 0,
                 const std::function<bool()>& keepWaiting = {});

/// The bar's value after `polls` polls of one wait (polls ≥ 50), as the creep of the waiting
/// display sets it.
int CreepValue(int polls, int progressValue, int itemCount);

} // namespace glim
