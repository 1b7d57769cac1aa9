// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/cache/MetadataCache.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace glim {

/// The answers of the cache for files [from, from + identities.size()).
struct LookedUpSlice {
    int from = 0;
    std::vector<std::optional<FileIdentity>> identities;
    std::vector<std::optional<MetadataCache::Lines>> lines;
    /// What the lines were pre-selected by.
    Prefilter selection;
};

/// Looks the whole list up in the cache at once (one pass over its keys) while the files are
/// stat'ed, then fetches what the cache holds a slice at a time, in list order, never far ahead of
/// the file the run awaits, so that memory stays bounded whatever the phrase lets through. Works on
/// threads of its own; the run hears of each slice through `deliver`, called on those threads.
class CacheLookAhead {
public:
    static constexpr int Slice = 256;
    static constexpr int Ahead = 1024;
    static constexpr int StatChunk = 1024; // a whole number of slices
    // Far enough for the stats to run on while the keys are searched, which is when they get
    // ahead; a bound all the same, for a list of millions.
    static constexpr int StatAhead = 32768;

    using Deliver = std::function<void(std::shared_ptr<LookedUpSlice>)>;

    CacheLookAhead(MetadataCache& cache, QByteArray signature, QStringList paths, bool allTags,
                   Prefilter filter, Deliver deliver);
    /// Stops the look-up where it is and waits for its threads.
    ~CacheLookAhead();

    /// The phrase has changed: what is fetched from now on is chosen for the new one.
    void choose(const Prefilter& filter);
    /// What the lines fetched from now on are chosen by; for the run's thread, without a lock.
    const Prefilter& chosen() const { return m_chosen; }

    /// The run now awaits file `index`: slices are fetched up to Ahead files beyond it.
    void awaiting(int index);

    /// Lines handed on from here that the run is done with. They are let go on the look-up's
    /// thread, which made them: memory freed on the thread that allocates it goes back without
    /// taking the allocator's lock from under that thread, which otherwise fights for it file
    /// after file when most lines are handed on.
    void recycle(std::vector<MetadataLine> lines);

private:
    void run();

    MetadataCache& m_cache;
    const QByteArray m_signature;
    const QStringList m_paths;
    const bool m_allTags;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Set under m_mutex (so that no wait misses it), read anywhere: a stop must not wait for a
    // pass over the cache or a thousand stats to end.
    std::atomic<bool> m_cancelled = false;
    int m_awaited = 0;
    int m_identified = 0; // files stat'ed so far, from the first
    Prefilter m_filter;
    std::vector<std::vector<MetadataLine>> m_recycled;
    Deliver m_deliver;
    Prefilter m_chosen; // the run's copy of m_filter
    std::thread m_thread;
};

} // namespace glim
