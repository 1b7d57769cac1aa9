/*
 * Starts a child process through a ProcessStarter and waits for it in short polls, pumping events
 * on every round so the window keeps responding. SettleWindowStyle picks the show style passed to
 * the starter. Once 50 polls have passed with a bar, the bar's text gets a running "Please wait..
 * N" count. Every 150 polls after that, CreepValue sets the bar's value. When the child ends, the
 * bar's text goes back to the caller's text.
 */
#include "ShellAndWait.h"

#include "common/EventPacing.h"
#include "common/ProgressDisplay.h"
#include "platform/ProcessStarter.h"

#include <cfenv>
#include <cmath>

namespace glim {

namespace {

// Halves go to the even neighbour, as the bar's arithmetic has always rounded.
int roundHalfEven(double v) {
    // nearbyint follows the current rounding mode, so the mode is saved, set and put back, leaving
    // the caller's floating-point setting unchanged; to-nearest sends ties to even, e.g. 2.5 gives
    // 2 and 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    return int(r);
}

} // namespace

int SettleWindowStyle(std::optional<int> windowStyle) {
    // A missing style, or one outside 0..6 such as -1 or 7, becomes 6.
    if (!windowStyle || *windowStyle < 0 || *windowStyle > 6)
        return 6;
    return *windowStyle;
}

int CreepValue(int polls, int progressValue, int itemCount) {
    // An itemCount below 1 counts as 1, so the share is then 100 and there is no division by zero.
    const double share = 100.0 / double(itemCount < 1 ? 1 : itemCount);
    const int step = roundHalfEven(share / 10.0);
    const int limit = roundHalfEven(share + progressValue - step);
    // Example: itemCount 4 and progressValue 50 give share 25, step round(2.5)=2 and limit
    // round(73)=73; polls 50 gives 50, polls 200 gives 52, and polls 1850 would give 74, so the
    // value stays at 73.
    const int k = (polls - 50) / 150;
    const int candidate = progressValue + k * step;
    return candidate >= limit ? limit : candidate;
}

int ShellAndWait(ProcessStarter& starter, const QStringList& commandLine, std::optional<int> windowStyle,
                 ProgressDisplay* bar, const QString& progressText, int progressValue, int itemCount,
                 int pollMs) {
    const int style = SettleWindowStyle(windowStyle);
    // An empty command line has no program to start and is reported like a failed start.
    if (commandLine.isEmpty())
        return StartFailedResult;
    std::unique_ptr<ChildProcess> child = starter.start(commandLine.first(), commandLine.mid(1), style);
    if (!child)
        return StartFailedResult;

    int polls = 0;
    // The wait returns the moment the child ends; a poll only measures how long the display has
    // been waiting, so a quick child costs no idle tick.
    while (!child->waitForFinished(pollMs)) {
        PumpEvents();
        // Without a bar the loop only pumps events and keeps no count.
        if (!bar)
            continue;
        PumpEvents();
        ++polls;
        // shown starts at 0 on the 50th poll, so setValue runs at polls 50, 200, 350 and so on.
        if (polls >= 50) {
            PumpEvents();
            const int shown = polls - 50;
            bar->setText(progressText + (progressText.isEmpty() ? QString() : QStringLiteral(", ")) +
                         QStringLiteral("Please wait.. ") + QString::number(shown));
            if (shown % 150 == 0)
                bar->setValue(CreepValue(polls, progressValue, itemCount));
            PumpEvents();
        }
        PumpEvents();
    }
    PumpEvents();
    const int exitCode = child->exitCode();
    // The child is released only after its exit code has been read.
    child.reset();

    if (bar)
        bar->setText(progressText.isEmpty() ? IdleProgressText : progressText);
    return exitCode;
}

} // namespace glim
