// SPDX-License-Identifier: GPL-3.0-or-later
#include "CacheLookAhead.h"

namespace glim {

// Members are initialised in declaration order, so m_filter copies `filter` before m_chosen moves
// from it.
CacheLookAhead::CacheLookAhead(MetadataCache& cache, QByteArray signature, QStringList paths, bool allTags,
                               Prefilter filter, Deliver deliver)
    : m_cache(cache), m_signature(std::move(signature)), m_paths(std::move(paths)), m_allTags(allTags),
      m_filter(filter), m_deliver(std::move(deliver)), m_chosen(std::move(filter)) {
    // The thread starts in the body, once every member it reads has been built.
    m_thread = std::thread([this] { run(); });
}

CacheLookAhead::~CacheLookAhead() {
    {
        const std::lock_guard lock(m_gate.mutex);
        // Setting the flag under the mutex means a waiter cannot check its predicate and then
        // sleep through the stop; one notify wakes both the fetch wait and ChunkedStat's.
        m_gate.cancelled = true;
    }
    m_gate.wake.notify_all();
    // run ends on cancellation, and its ChunkedStat's destructor joins the stat thread before this
    // join returns.
    m_thread.join();
}

void CacheLookAhead::choose(const Prefilter& filter) {
    // Written without a lock: m_chosen is read only by the run's thread. m_filter is picked up at
    // the next slice, and slices already fetched keep their old selection.
    m_chosen = filter;
    const std::lock_guard lock(m_gate.mutex);
    m_filter = filter;
}

void CacheLookAhead::awaiting(int index) {
    {
        const std::lock_guard lock(m_gate.mutex);
        // Moving the awaited file forward lets both fetchSlice and ChunkedStat pass their distance
        // checks.
        m_gate.awaited = index;
    }
    m_gate.wake.notify_all();
}

void CacheLookAhead::recycle(std::vector<MetadataLine> lines) {
    // A vector with no capacity holds no memory, so there is nothing to free on the look-up's
    // thread.
    if (lines.capacity() == 0)
        return;
    const std::lock_guard lock(m_gate.mutex);
    m_recycled.push_back(std::move(lines));
}

// The files are stat'ed on a thread of their own while the cache's keys are searched here:
// neither needs the other until the first slice is fetched.
void CacheLookAhead::run() {
    const std::vector<QByteArray> absolute = AbsolutePathBytes(m_paths);
    const int count = int(absolute.size());
    ChunkedStat stat(absolute, StatChunk, StatAhead, m_gate);
    // The cancellation flag lets a long pass over the keys stop early; entryOf has one entry per
    // file, with 0 where the cache has none.
    const std::vector<qint64> entryOf =
        m_cache.find(absolute, m_signature, ReportKindFor(m_allTags), &m_gate.cancelled);
    // Example: 600 files give slices at 0 (256 files), 256 (256) and 512 (88).
    for (int from = 0; from < count; from += Slice) {
        std::shared_ptr<LookedUpSlice> slice = fetchSlice(stat, entryOf, from, std::min(Slice, count - from));
        // Null only after cancellation: nothing more is delivered.
        if (!slice)
            return;
        m_deliver(std::move(slice));
    }
}

std::shared_ptr<LookedUpSlice>
CacheLookAhead::fetchSlice(ChunkedStat& stat, const std::vector<qint64>& entryOf, int from, int size) {
    auto slice = std::make_shared<LookedUpSlice>();
    std::vector<std::vector<MetadataLine>> done;
    {
        std::unique_lock lock(m_gate.mutex);
        m_gate.wake.wait(lock, [&] {
            // Example: with awaited 0 and Ahead 1024, slices starting at 0 through 768 may be
            // fetched, and the one at 1024 waits; all of a slice's files must also be stat'ed.
            return m_gate.cancelled || (from - m_gate.awaited < Ahead && stat.identified() >= from + size);
        });
        if (m_gate.cancelled)
            return nullptr;
        // Copied under the lock, so the whole slice is chosen by a single filter.
        slice->selection = m_filter;
        // The recycled vectors are taken under the lock but freed just below, outside it, on this
        // thread.
        done.swap(m_recycled);
    }
    done.clear();
    slice->from = from;
    std::vector<FileIdentity> files;
    std::vector<qint64> entries;
    std::vector<int> offset;
    std::vector<std::optional<FileIdentity>>& chunk = stat.chunkOf(from);
    for (int i = 0; i < size; ++i) {
        // StatChunk is a whole number of slices, so a slice never straddles two chunks; from %
        // StatChunk + i is the file's place within its chunk.
        std::optional<FileIdentity>& identity = chunk[size_t(from % StatChunk + i)];
        // Only files that were stat'ed and that the cache knows are fetched; the others keep empty
        // lines.
        if (identity && entryOf[size_t(from + i)] != 0) {
            files.push_back(*identity);
            entries.push_back(entryOf[size_t(from + i)]);
            offset.push_back(i);
        }
        slice->identities.push_back(std::move(identity));
    }
    slice->lines.resize(size_t(size));
    if (!files.empty()) {
        std::vector<std::optional<MetadataCache::Lines>> lines =
            m_cache.fetch(files, entries, m_signature, ReportKindFor(m_allTags), slice->selection);
        // fetch answers the requested files in order, and offset maps each answer back to its
        // place in the slice.
        for (size_t k = 0; k < lines.size(); ++k)
            slice->lines[size_t(offset[k])] = std::move(lines[k]);
    }
    // After the last slice of a chunk (e.g. 768..1024) or of the list, the chunk's storage is let
    // go.
    if ((from + size) % StatChunk == 0 || from + size == int(m_paths.size()))
        chunk = {};
    return slice;
}

ChunkedStat::ChunkedStat(const std::vector<QByteArray>& absolute, int chunk, int ahead, LookAheadGate& gate)
    : m_absolute(absolute), m_chunk(chunk), m_ahead(ahead), m_gate(gate),
      m_chunks((absolute.size() + size_t(chunk) - 1) / size_t(chunk)) {
    m_thread = std::thread([this] { run(); });
}

ChunkedStat::~ChunkedStat() {
    m_thread.join();
}

void ChunkedStat::run() {
    const int count = int(m_absolute.size());
    for (int from = 0; from < count; from += m_chunk) {
        const int end = std::min(count, from + m_chunk);
        {
            std::unique_lock lock(m_gate.mutex);
            // Waits until this chunk's first file is within m_ahead of the file the run awaits.
            m_gate.wake.wait(lock, [&] { return m_gate.cancelled || from - m_gate.awaited < m_ahead; });
            if (m_gate.cancelled)
                return;
        }
        // Stats run outside the lock, so fetches and awaiting() are not held up meanwhile.
        std::vector<std::optional<FileIdentity>> chunk =
            IdentifyAbsolute(m_absolute, size_t(from), size_t(end), &m_gate.cancelled);
        {
            const std::lock_guard lock(m_gate.mutex);
            // The chunk is published and m_identified raised together under the lock; fetchSlice
            // reads a chunk only once identified() covers it.
            m_chunks[size_t(from / m_chunk)] = std::move(chunk);
            m_identified = end;
            if (m_gate.cancelled)
                return;
        }
        // Wakes a fetchSlice that was waiting for these files to be stat'ed.
        m_gate.wake.notify_all();
    }
}

} // namespace glim
