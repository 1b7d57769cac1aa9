#pragma once

#include <QStringList>
#include <optional>

namespace glim {

class ProcessStarter;
class ProgressDisplay;

/// Result when the program cannot be started: the object error base plus "file not found".
inline constexpr int StartFailedResult = -2147221504 + 53;

/// Show state used when none (or one outside 0..6) is given.
int SettleWindowStyle(std::optional<int> windowStyle);

/// Starts `commandLine` (program and arguments) as a child process and waits for it to end while
/// the window keeps handling events. With a progress display, a wait of 50 polls or more shows
/// "Please wait.. N" after `progressText`, and every 150 polls the bar creeps forward by a tenth
/// of one item's share without reaching the next item's place. Returns the child's exit code, or
/// StartFailedResult. `pollMs` is the length of one poll (100 ms in the program).
int ShellAndWait(ProcessStarter& starter, const QStringList& commandLine, std::optional<int> windowStyle,
                 ProgressDisplay* bar, const QString& progressText, int progressValue, int itemCount,
                 int pollMs = 100);

/// The bar's value after `polls` polls of one wait (polls ≥ 50), as the creep sets it.
int CreepValue(int polls, int progressValue, int itemCount);

} // namespace glim
