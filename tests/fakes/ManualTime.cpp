// SPDX-License-Identifier: GPL-3.0-or-later
#include "ManualTime.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <algorithm>

namespace glim::test {

// Shared between the alarm and the calls it has queued: a call queued before the alarm was set
// again, stopped or destroyed finds its generation gone and does nothing.
struct ManualTime::State {
    // A `QPointer`, so it reads null once the context object is destroyed; `advance` then queues
    // nothing for that alarm.
    QPointer<QObject> context;
    std::function<void()> handler;
    bool active = false;
    qint64 dueAt = 0;
    // Raised by every start and stop. A queued call carries the value it saw, and any later change
    // makes it do nothing.
    quint64 generation = 0;
};

namespace {

class ManualAlarm final : public SteadyAlarm {
public:
    // The alarm owns its state through a `shared_ptr` while `ManualTime` keeps only a `weak_ptr`,
    // so the state lives exactly as long as the alarm object.
    ManualAlarm(ManualTime& time, std::mutex& mutex, std::shared_ptr<ManualTime::State> state)
        : m_time(time), m_mutex(mutex), m_state(std::move(state)) {}
    // Stopping on destruction raises the generation, so a call already queued for this alarm does
    // nothing.
    ~ManualAlarm() override { stop(); }

    void startIn(qint64 ms) override {
        const qint64 now = m_time.nowMs();
        {
            const std::lock_guard lock(m_mutex);
            ++m_state->generation;
            m_state->active = true;
            // Negative delays count as 0. Example: at 100 ms, `startIn(-5)` gives `dueAt` 100,
            // which is already due.
            m_state->dueAt = now + std::max<qint64>(0, ms);
        }
        // Due at once, or already due: goes off as a timer of 0 ms would.
        m_time.advance(0);
    }
    void stop() override {
        const std::lock_guard lock(m_mutex);
        ++m_state->generation;
        m_state->active = false;
    }
    bool active() const override {
        const std::lock_guard lock(m_mutex);
        return m_state->active;
    }

private:
    ManualTime& m_time;
    std::mutex& m_mutex;
    std::shared_ptr<ManualTime::State> m_state;
};

} // namespace

qint64 ManualTime::nowMs() const {
    const std::lock_guard lock(m_mutex);
    return m_now;
}

std::unique_ptr<SteadyAlarm> ManualTime::alarm(QObject* context, std::function<void()> handler) {
    auto state = std::make_shared<State>();
    state->context = context;
    state->handler = std::move(handler);
    const std::lock_guard lock(m_mutex);
    m_alarms.push_back(state);
    return std::make_unique<ManualAlarm>(*this, m_mutex, std::move(state));
}

void ManualTime::advance(qint64 ms) {
    std::vector<std::pair<std::shared_ptr<State>, quint64>> due;
    {
        const std::lock_guard lock(m_mutex);
        m_now += ms;
        // States whose alarm has been destroyed are dropped first, so the list does not grow with
        // dead alarms.
        std::erase_if(m_alarms, [](const std::weak_ptr<State>& alarm) { return alarm.expired(); });
        for (const std::weak_ptr<State>& weak : m_alarms) {
            const std::shared_ptr<State> state = weak.lock();
            if (state && state->active && state->dueAt <= m_now) {
                // Clearing `active` under the lock makes each start go off once, and `pending`
                // stops counting it. The generation is kept to check the queued call against.
                state->active = false;
                due.emplace_back(state, state->generation);
            }
        }
    }
    // Handlers are only queued here, through the context's event loop, so none runs inside
    // `advance`.
    for (const auto& [state, generation] : due) {
        if (!state->context)
            continue;
        std::weak_ptr<State> weak = state;
        QMetaObject::invokeMethod(
            state->context,
            [this, weak, generation = generation] {
                std::function<void()> handler;
                {
                    const std::lock_guard lock(m_mutex);
                    const std::shared_ptr<State> alive = weak.lock();
                    // Does nothing if the alarm was destroyed, or started again or stopped after
                    // this call was queued.
                    if (!alive || alive->generation != generation)
                        return;
                    // The handler is copied under the lock and called after it is released, so it
                    // may start or stop alarms, which take the same mutex.
                    handler = alive->handler;
                }
                handler();
            },
            Qt::QueuedConnection);
    }
}

int ManualTime::pending() const {
    const std::lock_guard lock(m_mutex);
    // Alarms that have gone off but whose queued handler has not yet run are no longer counted.
    return int(std::count_if(m_alarms.begin(), m_alarms.end(), [](const std::weak_ptr<State>& weak) {
        const std::shared_ptr<State> state = weak.lock();
        return state && state->active;
    }));
}

} // namespace glim::test
