/*
 * Narrows one stored report to the lines that may hold the phrase. It merges values shared by
 * every file of a shape with the file's own values, which override the shape's line at the same
 * index. compose takes the shape's candidate indices first; candidatesOf computes these once per
 * shape and keeps them. Unless a byte scan rules out the file's own values, compose then decodes
 * the raw and folded bodies into reused buffers and walks them in index order, slotting the shared
 * candidates in between. mayMatch judges one own value, on its stored bytes when it is narrow.
 */
#include "CacheLineFilter.h"

#include "common/CaseFold.h"

#include <cstring>

namespace glim {

using namespace cache_format;

namespace {

// An empty needle matches everything. Otherwise memmem scans the bytes, and it is skipped when the
// data is shorter than the needle.
bool Contains(const char* data, qsizetype size, const QByteArray& needle) {
    return needle.isEmpty() ||
           (size >= needle.size() && ::memmem(data, size_t(size), needle.constData(), size_t(needle.size())));
}

} // namespace

// The result is kept per shape id, so a shape's values are scanned once per fetch; the folded
// copies are stored on the shape itself and outlive this filter.
const std::vector<int>& CacheLineFilter::candidatesOf(CacheShape& shape) {
    auto it = m_candidates.find(shape.id);
    if (it != m_candidates.end())
        return *it;
    std::vector<int> c;
    const int count = int(shape.lines.size());
    // Folding only matters when there is a phrase: with empty text, every value contains it.
    const bool folding = m_filter.ignoreCase && !m_filter.text.isEmpty();
    if (folding && shape.folded.empty()) {
        shape.folded.reserve(size_t(count));
        for (const MetadataLine& line : shape.lines)
            shape.folded.push_back(FoldCase(line.value));
    }
    for (int i = 0; i < count; ++i) {
        // shape.folded holds FoldCase of each line in the shape's order, so index i lines up in
        // both vectors.
        const QString& value = folding ? shape.folded[size_t(i)] : shape.lines[size_t(i)].value;
        if (value.contains(m_filter.text))
            c.push_back(i);
    }
    return *m_candidates.insert(shape.id, std::move(c));
}

bool CacheLineFilter::mayMatch(const StoredText& value, const StoredText* folded) const {
    if (m_filter.text.isEmpty())
        return true;
    // Wide stored text cannot be searched byte for byte with the UTF-8 needle, so it is decoded
    // here and folded when case is ignored.
    if (value.wide) {
        const QString text = value.toString();
        return (m_filter.ignoreCase ? FoldCase(text) : text).contains(m_filter.text);
    }
    // The folded stored copy is used when there is one for this index; the needle is already
    // folded, as Prefilter requires.
    const StoredText& compared = folded ? *folded : value;
    if (compared.wide)
        return compared.toString().contains(m_filter.text);
    return Contains(compared.data, compared.size, m_needle);
}

std::optional<std::vector<MetadataLine>> CacheLineFilter::compose(CacheShape& shape, const QByteArray& raw,
                                                                  const QByteArray& folded) {
    const int count = int(shape.lines.size());
    const std::vector<int>& shared = candidatesOf(shape);
    const bool wide = HoldsWideText(raw);
    // One scan over the raw body and, when case is ignored, one over the folded body tell whether
    // any own value might hold the phrase; wide text is invisible to the scan, hence the separate
    // flag.
    const bool anyOwn = m_filter.text.isEmpty() || Contains(raw.constData(), raw.size(), m_needle) ||
                        (m_filter.ignoreCase && Contains(folded.constData(), folded.size(), m_needle));
    // No own value can match and no shared line is a candidate, so the answer is empty without
    // decoding the body.
    if (!anyOwn && !wide && shared.empty())
        return std::vector<MetadataLine>();
    if (!ReadBody(raw, true, count, m_raw) || !ReadBody(folded, false, count, m_folded))
        return std::nullopt;

    std::vector<MetadataLine> lines;
    lines.reserve(shared.size() + (anyOwn ? 4 : 0));
    size_t s = 0, f = 0;
    auto takeShared = [&](int upTo) {
        for (; s < shared.size() && shared[s] < upTo; ++s)
            lines.push_back(shape.lines[size_t(shared[s])]);
    };
    for (const BodyEntry& own : m_raw) {
        takeShared(own.index);
        if (s < shared.size() && shared[s] == own.index)
            ++s;
        // Both cursors only move forward, so this relies on the raw and folded entries being in
        // ascending index order.
        while (f < m_folded.size() && m_folded[f].index < own.index)
            ++f;
        const StoredText* foldedText = nullptr;
        if (m_filter.ignoreCase && f < m_folded.size() && m_folded[f].index == own.index)
            foldedText = &m_folded[f].value;
        if ((anyOwn || wide) && mayMatch(own.value, foldedText))
            lines.push_back({shape.lines[size_t(own.index)].tag, own.value.toString()});
    }
    // Shared candidates past the last own entry, up to the end of the shape.
    takeShared(count);
    return lines;
}

} // namespace glim
