// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/SteadyTime.h"

#include <QtGlobal>
#include <memory>
#include <mutex>
#include <vector>

namespace glim::test {

/// A time that stands still until the test moves it on. Alarms due by then go off through their
/// context's event loop, as a timer's would: the test lets events through to see what followed.
class ManualTime final : public SteadyTime {
public:
    qint64 nowMs() const override;
    std::unique_ptr<SteadyAlarm> alarm(QObject* context, std::function<void()> handler) override;

    void advance(qint64 ms);
    /// How many alarms are set and not yet gone off.
    int pending() const;

    struct State;

private:
    mutable std::mutex m_mutex;
    qint64 m_now = 0;
    std::vector<std::weak_ptr<State>> m_alarms;
};

} // namespace glim::test
