/*
 * Pumps the Qt event loop on request and limits that pumping to at most once per 50 ms, measured
 * on one monotonic clock shared by the whole program.
 */
#include "EventPacing.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace glim {

void PumpEvents() {
    QCoreApplication::processEvents();
}

namespace {
long long nowNs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}
} // namespace

EventPacer::EventPacer() : m_lastPumpNs(nowNs()) {}

void EventPacer::tickSlow() {
    const long long now = nowNs();
    if (now - m_lastPumpNs >= 50'000'000) {
        PumpEvents();
        // The time is read after pumping, so time spent handling events starts the next wait.
        m_lastPumpNs = nowNs();
    }
}

} // namespace glim
