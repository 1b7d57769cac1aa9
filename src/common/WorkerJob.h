// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ThreadInbox.h"

#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace glim {

/// Runs one piece of work on a thread of its own and hands what it posts back to the thread that
/// made the job: `take` is called there with each value, in the order posted, and `done` once the
/// work has returned and its values have all been taken. The values cross through a ThreadInbox,
/// so that ThreadSanitizer sees every hand-over.
///
/// The work must not touch what may change on the owner's thread meanwhile: copy what it needs
/// first. Destroying the job waits for the work to return (a long one needs a way to be asked to
/// stop, set before); what it posted and was not taken by then is dropped. The job may be
/// destroyed from inside `take` or `done`.
template <typename T> class WorkerJob {
public:
    using Post = std::function<void(T)>;

    WorkerJob(std::function<void(const Post&)> work, std::function<void(T)> take,
              std::function<void()> done = {})
        : m_take(std::move(take)), m_done(std::move(done)),
          m_inbox([this](Handed handed) { hand(std::move(handed)); }) {
        m_thread = std::thread([this, work = std::move(work)] {
            work([this](T value) { m_inbox.post(Handed{std::move(value)}); });
            m_inbox.post(Handed{std::nullopt});
        });
    }
    ~WorkerJob() { m_thread.join(); }
    WorkerJob(const WorkerJob&) = delete;
    WorkerJob& operator=(const WorkerJob&) = delete;

private:
    // No value: the work has returned.
    struct Handed {
        std::optional<T> value;
    };
    void hand(Handed handed) {
        if (handed.value)
            m_take(std::move(*handed.value));
        else if (m_done)
            m_done();
    }

    const std::function<void(T)> m_take;
    const std::function<void()> m_done;
    ThreadInbox<Handed> m_inbox;
    std::thread m_thread;
};

} // namespace glim
