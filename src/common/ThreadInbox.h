// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace glim {

/// An event counter for a ThreadInbox (throws RuntimeError when none can be made).
int MakeEventCounter();
void RingEventCounter(int counter);
void QuietEventCounter(int counter);
void CloseEventCounter(int counter);

/// Hands values from any thread to the thread that made the inbox, in the order they were
/// posted, and there to `take`.
///
/// The values pass under a mutex of our own and the receiver is woken through an event counter
/// (eventfd) that its event loop watches. A queued call would do the same through Qt's event
/// queue, but the locks and allocations inside Qt's library are invisible to ThreadSanitizer:
/// every value handed through them would be reported as a race, and real races would drown.
///
/// Whatever posts must have stopped before the inbox goes.
template <typename T> class ThreadInbox {
public:
    explicit ThreadInbox(std::function<void(T)> take);
    ~ThreadInbox();
    ThreadInbox(const ThreadInbox&) = delete;
    ThreadInbox& operator=(const ThreadInbox&) = delete;

    void post(T value) {
        bool ring = false;
        {
            const std::lock_guard lock(m_mutex);
            m_items.push_back(std::move(value));
            ring = !m_rung;
            m_rung = true;
        }
        if (ring)
            RingEventCounter(m_counter);
    }

private:
    void drain() {
        QuietEventCounter(m_counter);
        std::vector<T> items;
        {
            const std::lock_guard lock(m_mutex);
            items.swap(m_items);
            m_rung = false;
        }
        // Taking a value may end the receiver, and the inbox with it.
        const std::shared_ptr<bool> alive = m_alive;
        for (T& item : items) {
            m_take(std::move(item));
            if (!*alive)
                return;
        }
    }

    const std::function<void(T)> m_take;
    const int m_counter;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::mutex m_mutex;
    std::vector<T> m_items;
    bool m_rung = false;
    const std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

template <typename T>
ThreadInbox<T>::ThreadInbox(std::function<void(T)> take)
    : m_take(std::move(take)), m_counter(MakeEventCounter()) {
    m_notifier = std::make_unique<QSocketNotifier>(qintptr(m_counter), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { drain(); });
}

template <typename T> ThreadInbox<T>::~ThreadInbox() {
    *m_alive = false;
    m_notifier.reset();
    CloseEventCounter(m_counter);
}

} // namespace glim
