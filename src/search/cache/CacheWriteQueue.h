// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace glim {

/// One thread that runs the jobs handed to it, one at a time, in the order they came: the
/// cache's writes, so that whoever stores or ends a run returns at once and never waits on
/// SQLite's locks. Jobs catch their own errors.
class CacheWriteQueue {
public:
    /// `atEnd` runs on the thread as its last act (the writer closes its connection there).
    explicit CacheWriteQueue(std::function<void()> atEnd = {});
    /// close() with its default bound, if not done yet.
    ~CacheWriteQueue();
    CacheWriteQueue(const CacheWriteQueue&) = delete;
    CacheWriteQueue& operator=(const CacheWriteQueue&) = delete;

    /// Queues a job and returns. After close(), the job is dropped.
    void post(std::function<void()> job);

    /// Waits until every job posted before this call has run. Never from a job.
    void waitUntilDone();

    /// Lets the thread run what is queued for at most `bound`, drops what is left then (the job
    /// running finishes: SQLite's own wait for a lock is bounded), and joins the thread.
    void close(std::chrono::milliseconds bound = std::chrono::seconds(10));

private:
    void run();

    std::function<void()> m_atEnd;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_jobs;
    quint64 m_posted = 0;
    quint64 m_done = 0;
    bool m_closing = false;
    bool m_dropRest = false;
    std::thread m_thread; // last: started once the members above are made
};

} // namespace glim
