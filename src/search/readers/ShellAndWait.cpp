// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellAndWait.h"

#include "platform/ProcessStarter.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cfenv>
#include <cmath>

namespace glim {

namespace {

// Halves go to the even neighbour, so that they round down as often as up and the creep does not
// run ahead: with four files, a file's quarter of the bar creeps in steps of 2 up to 23.
int roundHalfEven(double v) {
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    return int(r);
}

} // namespace

int CreepValue(int polls, int progressValue, int itemCount) {
    const double share = 100.0 / double(itemCount < 1 ? 1 : itemCount);
    const int step = roundHalfEven(share / 10.0);
    const int limit = roundHalfEven(share + progressValue - step);
    const int k = (polls - 50) / 150;
    const int candidate = progressValue + k * step;
    return candidate >= limit ? limit : candidate;
}

int ShellAndWait(ProcessStarter& starter, const QStringList& commandLine, int timeLimitMs,
                 const std::function<bool()>& keepWaiting) {
    if (commandLine.isEmpty())
        return StartFailedResult;
    std::unique_ptr<ChildProcess> child = starter.start(commandLine.first(), commandLine.mid(1));
    if (!child)
        return StartFailedResult;
    QElapsedTimer since;
    since.start();
    // The wait returns the moment the child ends.
    for (;;) {
        int slice = timeLimitMs > 0 ? int(std::max<qint64>(0, timeLimitMs - since.elapsed())) : -1;
        if (keepWaiting)
            slice = slice < 0 ? KeepWaitingPollMs : std::min(slice, KeepWaitingPollMs);
        if (child->waitForFinished(slice))
            return child->exitCode();
        if (!keepWaiting || (timeLimitMs > 0 && since.elapsed() >= timeLimitMs)) {
            child.reset(); // ends it, with everything it started
            return TimedOutResult;
        }
        if (keepWaiting && !keepWaiting()) {
            child.reset();
            return EndedEarlyResult;
        }
    }
}

} // namespace glim
