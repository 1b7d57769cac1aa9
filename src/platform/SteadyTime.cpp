// SPDX-License-Identifier: GPL-3.0-or-later
#include "SteadyTime.h"

#include <QObject>
#include <QTimer>
#include <chrono>

namespace glim {

namespace {

class TimerAlarm final : public SteadyAlarm {
public:
    TimerAlarm(QObject* context, std::function<void()> handler) {
        m_timer.setSingleShot(true);
        // Precise: a limit of a few seconds that fires some hundred milliseconds late is a
        // limit the user did not set.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, context, std::move(handler));
    }

    void startIn(qint64 ms) override { m_timer.start(std::chrono::milliseconds(std::max<qint64>(0, ms))); }
    void stop() override { m_timer.stop(); }
    bool active() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class SteadyClock final : public SteadyTime {
public:
    qint64 nowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::unique_ptr<SteadyAlarm> alarm(QObject* context, std::function<void()> handler) override {
        return std::make_unique<TimerAlarm>(context, std::move(handler));
    }
};

} // namespace

SteadyTime& SteadyTime::steadyClock() {
    static SteadyClock clock;
    return clock;
}

} // namespace glim
