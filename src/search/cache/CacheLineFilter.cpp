// SPDX-License-Identifier: GPL-3.0-or-later
#include "CacheLineFilter.h"

#include "common/CaseFold.h"
#include "search/match/GroupedTag.h"
#include "search/match/MetadataValue.h"

#include <algorithm>
#include <cstring>

namespace glim {

using namespace cache_format;

namespace {

bool Contains(const char* data, qsizetype size, const QByteArray& needle) {
    return needle.isEmpty() ||
           (size >= needle.size() && ::memmem(data, size_t(size), needle.constData(), size_t(needle.size())));
}

// A stored value that may be read as a value: blanks, then a digit, a sign or a point. A byte
// beyond ASCII may begin a blank of another kind, so the value is kept for the real test.
bool StoredMayBeValue(const StoredText& value) {
    if (value.wide)
        return glim::MayBeValue(QStringView(value.toString()));
    for (qsizetype i = 0; i < value.size; ++i) {
        const unsigned char c = static_cast<unsigned char>(value.data[i]);
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            continue;
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c >= 0x80;
    }
    return false;
}

} // namespace

CacheLineFilter::CacheLineFilter(const Prefilter& filter) : m_filter(filter), m_needle(filter.text.toUtf8()) {
    for (const QString& tag : filter.tags)
        m_tags.emplace_back(tag);
}

// The rows handed on share their strings with one another, and every copy or release of a shared
// string writes its count. Were they the shape's own strings, which outlive every fetch, the
// thread composing the next files and the threads matching and showing the last ones would write
// the same counts all the time, and on several cores that costs more than composing the rows. So
// each fetch hands on strings of its own, made once per shape: by the time its rows are matched
// and shown, the next fetch composes with others.
const std::vector<MetadataLine>& CacheLineFilter::handedLinesOf(const CacheShape& shape) {
    auto it = m_handedLines.find(shape.id);
    if (it != m_handedLines.end())
        return *it;
    std::vector<MetadataLine> copies;
    copies.reserve(shape.lines.size());
    for (const MetadataLine& line : shape.lines)
        copies.push_back({QString(line.tag.constData(), line.tag.size()),
                          QString(line.value.constData(), line.value.size())});
    return *m_handedLines.insert(shape.id, std::move(copies));
}

const std::vector<char>& CacheLineFilter::tagsWantedOf(const CacheShape& shape) {
    auto it = m_tagsWanted.find(shape.id);
    if (it != m_tagsWanted.end())
        return *it;
    std::vector<char> wanted(shape.lines.size(), m_tags.empty());
    if (!m_tags.empty()) {
        for (size_t i = 0; i < shape.lines.size(); ++i) {
            const QString shown = ShowGroupedTag(shape.lines[i].tag);
            wanted[i] = std::any_of(m_tags.begin(), m_tags.end(),
                                    [&](const TagPattern& tag) { return tag.matches(shown); });
        }
    }
    return *m_tagsWanted.insert(shape.id, std::move(wanted));
}

const std::vector<int>& CacheLineFilter::candidatesOf(CacheShape& shape) {
    auto it = m_candidates.find(shape.id);
    if (it != m_candidates.end())
        return *it;
    std::vector<int> c;
    const int count = int(shape.lines.size());
    if (m_filter.valuesOnly) {
        const std::vector<char>& tagWanted = tagsWantedOf(shape);
        for (int i = 0; i < count; ++i) {
            if (tagWanted[size_t(i)] && (m_filter.wordsToo || glim::MayBeValue(shape.lines[size_t(i)].value)))
                c.push_back(i);
        }
        return *m_candidates.insert(shape.id, std::move(c));
    }
    const bool folding = m_filter.ignoreCase && !m_filter.text.isEmpty();
    if (folding && shape.folded.empty()) {
        shape.folded.reserve(size_t(count));
        for (const MetadataLine& line : shape.lines)
            shape.folded.push_back(FoldCase(line.value));
    }
    for (int i = 0; i < count; ++i) {
        const QString& value = folding ? shape.folded[size_t(i)] : shape.lines[size_t(i)].value;
        if (value.contains(m_filter.text))
            c.push_back(i);
    }
    return *m_candidates.insert(shape.id, std::move(c));
}

bool CacheLineFilter::mayMatch(const StoredText& value, const StoredText* folded) const {
    if (m_filter.text.isEmpty())
        return true;
    if (value.wide) {
        const QString text = value.toString();
        return (m_filter.ignoreCase ? FoldCase(text) : text).contains(m_filter.text);
    }
    const StoredText& compared = folded ? *folded : value;
    if (compared.wide)
        return compared.toString().contains(m_filter.text);
    return Contains(compared.data, compared.size, m_needle);
}

std::optional<std::vector<MetadataLine>> CacheLineFilter::composeValues(CacheShape& shape,
                                                                        const QByteArray& raw) {
    const int count = int(shape.lines.size());
    const std::vector<int>& shared = candidatesOf(shape);
    const std::vector<char>& tagWanted = tagsWantedOf(shape);
    // A comparison on a few tags passes over the files that have none of them at once.
    if (shared.empty() && std::find(tagWanted.begin(), tagWanted.end(), 1) == tagWanted.end())
        return std::vector<MetadataLine>();
    if (!ReadBody(raw, true, count, m_raw))
        return std::nullopt;
    const std::vector<MetadataLine>& handed = handedLinesOf(shape);
    // A comparison without a tag keeps most of the file's own values: room for all of them. One
    // on tags keeps a few, and a large room would cost more than growing.
    std::vector<MetadataLine> lines;
    lines.reserve(shared.size() + (m_tags.empty() ? m_raw.size() : 4));
    size_t s = 0;
    for (const BodyEntry& own : m_raw) {
        for (; s < shared.size() && shared[s] < own.index; ++s)
            lines.push_back(handed[size_t(shared[s])]);
        if (s < shared.size() && shared[s] == own.index)
            ++s;
        if (tagWanted[size_t(own.index)] && (m_filter.wordsToo || StoredMayBeValue(own.value)))
            lines.push_back({handed[size_t(own.index)].tag, own.value.toString()});
    }
    for (; s < shared.size(); ++s)
        lines.push_back(handed[size_t(shared[s])]);
    return lines;
}

std::optional<std::vector<MetadataLine>> CacheLineFilter::compose(CacheShape& shape, const QByteArray& raw,
                                                                  const QByteArray& folded) {
    if (m_filter.valuesOnly)
        return composeValues(shape, raw);
    const int count = int(shape.lines.size());
    const std::vector<int>& shared = candidatesOf(shape);
    const bool wide = HoldsWideText(raw);
    const bool anyOwn = m_filter.text.isEmpty() || Contains(raw.constData(), raw.size(), m_needle) ||
                        (m_filter.ignoreCase && Contains(folded.constData(), folded.size(), m_needle));
    if (!anyOwn && !wide && shared.empty())
        return std::vector<MetadataLine>();
    if (!ReadBody(raw, true, count, m_raw) || !ReadBody(folded, false, count, m_folded))
        return std::nullopt;
    const std::vector<MetadataLine>& handed = handedLinesOf(shape);

    std::vector<MetadataLine> lines;
    lines.reserve(shared.size() + (anyOwn ? 4 : 0));
    size_t s = 0, f = 0;
    auto takeShared = [&](int upTo) {
        for (; s < shared.size() && shared[s] < upTo; ++s)
            lines.push_back(handed[size_t(shared[s])]);
    };
    for (const BodyEntry& own : m_raw) {
        takeShared(own.index);
        if (s < shared.size() && shared[s] == own.index)
            ++s;
        while (f < m_folded.size() && m_folded[f].index < own.index)
            ++f;
        const StoredText* foldedText = nullptr;
        if (m_filter.ignoreCase && f < m_folded.size() && m_folded[f].index == own.index)
            foldedText = &m_folded[f].value;
        if ((anyOwn || wide) && mayMatch(own.value, foldedText))
            lines.push_back({handed[size_t(own.index)].tag, own.value.toString()});
    }
    takeShared(count);
    return lines;
}

} // namespace glim
