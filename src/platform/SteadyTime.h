// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

class QObject;

namespace glim {

/// A moment set on a SteadyTime: its handler runs once, in its context's thread, when the time
/// reaches that moment.
class SteadyAlarm {
public:
    virtual ~SteadyAlarm() = default;
    /// Sets the moment `ms` from now (at once for 0 or less), in place of any set before.
    virtual void startIn(qint64 ms) = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
};

/// The time that limits are measured in: milliseconds that only go forward, whatever the wall
/// clock does meanwhile. The program runs on the steady clock; a test moves its own by hand, so
/// that a limit is reached without waiting for it.
class SteadyTime {
public:
    virtual ~SteadyTime() = default;
    /// Milliseconds since a moment of the clock's choosing.
    virtual qint64 nowMs() const = 0;
    /// An alarm that runs `handler` in `context`'s thread, never after `context` has gone.
    virtual std::unique_ptr<SteadyAlarm> alarm(QObject* context, std::function<void()> handler) = 0;

    /// The steady clock the program runs on.
    static SteadyTime& steadyClock();
};

} // namespace glim
