// SPDX-License-Identifier: GPL-3.0-or-later
#include "CacheWriteQueue.h"

namespace glim {

CacheWriteQueue::CacheWriteQueue(std::function<void()> atEnd)
    : m_atEnd(std::move(atEnd)), m_thread([this] { run(); }) {}

CacheWriteQueue::~CacheWriteQueue() {
    close();
}

void CacheWriteQueue::post(std::function<void()> job) {
    {
        const std::lock_guard lock(m_mutex);
        if (m_closing)
            return;
        m_jobs.push_back(std::move(job));
        // Counts only accepted jobs. waitUntilDone() and close() compare this count against
        // m_done.
        ++m_posted;
    }
    m_changed.notify_all();
}

void CacheWriteQueue::waitUntilDone() {
    std::unique_lock lock(m_mutex);
    // Takes a snapshot, so that jobs posted while waiting do not lengthen the wait.
    const quint64 target = m_posted;
    m_changed.wait(lock, [&] { return m_done >= target; });
}

void CacheWriteQueue::close(std::chrono::milliseconds bound) {
    {
        std::unique_lock lock(m_mutex);
        // Once the thread has been joined, a second close(), such as the destructor's, returns at
        // once.
        if (!m_thread.joinable())
            return;
        m_closing = true;
        m_changed.notify_all();
        // On timeout, run() counts the remaining jobs as done without running them.
        if (!m_changed.wait_for(lock, bound, [&] { return m_done == m_posted; }))
            m_dropRest = true;
    }
    m_thread.join();
}

void CacheWriteQueue::run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return !m_jobs.empty() || m_closing; });
        // The loop ends only once the queue is empty after closing began, so every queued job is
        // run or dropped first.
        if (m_jobs.empty())
            break;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        if (!m_dropRest) {
            lock.unlock();
            job();
            job = nullptr; // what it holds goes on this thread, outside the lock
            lock.lock();
        }
        // Also counted when dropped, so that waiters still wake.
        ++m_done;
        m_changed.notify_all();
    }
    lock.unlock();
    if (m_atEnd)
        m_atEnd();
}

} // namespace glim
