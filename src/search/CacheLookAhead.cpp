// SPDX-License-Identifier: GPL-3.0-or-later
#include "CacheLookAhead.h"

namespace glim {

CacheLookAhead::CacheLookAhead(MetadataCache& cache, QByteArray signature, QStringList paths, bool allTags,
                               Prefilter filter, Deliver deliver)
    : m_cache(cache), m_signature(std::move(signature)), m_paths(std::move(paths)), m_allTags(allTags),
      m_filter(filter), m_deliver(std::move(deliver)), m_chosen(std::move(filter)) {
    m_thread = std::thread([this] { run(); });
}

CacheLookAhead::~CacheLookAhead() {
    {
        const std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CacheLookAhead::choose(const Prefilter& filter) {
    m_chosen = filter;
    const std::lock_guard lock(m_mutex);
    m_filter = filter;
}

void CacheLookAhead::awaiting(int index) {
    {
        const std::lock_guard lock(m_mutex);
        m_awaited = index;
    }
    m_wake.notify_all();
}

void CacheLookAhead::recycle(std::vector<MetadataLine> lines) {
    if (lines.capacity() == 0)
        return;
    const std::lock_guard lock(m_mutex);
    m_recycled.push_back(std::move(lines));
}

void CacheLookAhead::run() {
    const std::vector<QByteArray> absolute = AbsolutePathBytes(m_paths);
    const int count = int(absolute.size());
    // The files are stat'ed in list order on a thread of their own while the cache's keys are
    // searched here: neither needs the other until the first slice is fetched. They come in
    // chunks, each dropped once fetched from, so that the memory is used again.
    std::vector<std::vector<std::optional<FileIdentity>>> identified(size_t(count + StatChunk - 1) /
                                                                     StatChunk);
    std::thread stat([&] {
        for (int from = 0; from < count; from += StatChunk) {
            const int end = std::min(count, from + StatChunk);
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] { return m_cancelled || from - m_awaited < StatAhead; });
                if (m_cancelled)
                    return;
            }
            std::vector<std::optional<FileIdentity>> chunk =
                IdentifyAbsolute(absolute, size_t(from), size_t(end), &m_cancelled);
            {
                const std::lock_guard lock(m_mutex);
                identified[size_t(from / StatChunk)] = std::move(chunk);
                m_identified = end;
                if (m_cancelled)
                    return;
            }
            m_wake.notify_all();
        }
    });
    struct Join {
        std::thread& thread;
        ~Join() { thread.join(); }
    } joinStat{stat};

    const ReportKind kind = ReportKindFor(m_allTags);
    const std::vector<qint64> entryOf = m_cache.find(absolute, m_signature, kind, &m_cancelled);

    for (int from = 0; from < count; from += Slice) {
        const int size = std::min(Slice, count - from);
        auto slice = std::make_shared<LookedUpSlice>();
        std::vector<std::vector<MetadataLine>> done;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] {
                return m_cancelled || (from - m_awaited < Ahead && m_identified >= from + size);
            });
            if (m_cancelled)
                return;
            slice->selection = m_filter;
            done.swap(m_recycled);
        }
        done.clear();
        slice->from = from;
        std::vector<FileIdentity> files;
        std::vector<qint64> entries;
        std::vector<int> offset;
        // The stat thread is past this chunk and no longer touches it.
        std::vector<std::optional<FileIdentity>>& chunk = identified[size_t(from / StatChunk)];
        for (int i = 0; i < size; ++i) {
            std::optional<FileIdentity>& identity = chunk[size_t(from % StatChunk + i)];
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
                m_cache.fetch(files, entries, m_signature, kind, slice->selection);
            for (size_t k = 0; k < lines.size(); ++k)
                slice->lines[size_t(offset[k])] = std::move(lines[k]);
        }
        if ((from + size) % StatChunk == 0 || from + size == count)
            chunk = {};
        m_deliver(std::move(slice));
    }
}

} // namespace glim
