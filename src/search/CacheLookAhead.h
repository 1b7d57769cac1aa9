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

/// What the look-ahead's threads and the run share: one lock, one wake-up for every wait.
struct LookAheadGate {
    std::mutex mutex;
    std::condition_variable wake;
    // Set under the mutex (so that no wait misses it), read anywhere: a stop must not wait for a
    // pass over the cache or a thousand stats to end.
    std::atomic<bool> cancelled = false;
    /// The file the run awaits; under the mutex.
    int awaited = 0;
};

/// Stats a list's files (IdentifyAbsolute) in list order on a thread of its own, a chunk at a
/// time and never more than `ahead` files beyond the one the run awaits. Each chunk is kept until
/// the one who reads it lets it go, so that the memory is used again. Ends with the list, or at
/// the gate's cancellation; destroying it waits for its thread.
class ChunkedStat {
public:
    ChunkedStat(const std::vector<QByteArray>& absolute, int chunk, int ahead, LookAheadGate& gate);
    ~ChunkedStat();
    ChunkedStat(const ChunkedStat&) = delete;
    ChunkedStat& operator=(const ChunkedStat&) = delete;

    /// Files stat'ed so far, from the first; under the gate's mutex.
    int identified() const { return m_identified; }
    /// The chunk of file `index`, once identified() is past it: the thread no longer touches it.
    std::vector<std::optional<FileIdentity>>& chunkOf(int index) { return m_chunks[size_t(index / m_chunk)]; }

private:
    void run();

    const std::vector<QByteArray>& m_absolute;
    const int m_chunk;
    const int m_ahead;
    LookAheadGate& m_gate;
    std::vector<std::vector<std::optional<FileIdentity>>> m_chunks;
    int m_identified = 0;
    std::thread m_thread;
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
    /// The slice of `size` files from `from`, once the run is near enough and they are stat'ed;
    /// null when the look-up was stopped meanwhile.
    std::shared_ptr<LookedUpSlice> fetchSlice(ChunkedStat& stat, const std::vector<qint64>& entryOf, int from,
                                              int size);

    MetadataCache& m_cache;
    const QByteArray m_signature;
    const QStringList m_paths;
    const bool m_allTags;
    LookAheadGate m_gate;
    Prefilter m_filter; // under the gate's mutex
    std::vector<std::vector<MetadataLine>> m_recycled;
    Deliver m_deliver;
    Prefilter m_chosen; // the run's copy of m_filter
    std::thread m_thread;
};

} // namespace glim
