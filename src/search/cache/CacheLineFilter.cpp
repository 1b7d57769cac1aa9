// SPDX-License-Identifier: GPL-3.0-or-later
#include "CacheLineFilter.h"

#include "common/CaseFold.h"
#include "search/match/GroupedTag.h"
#include "search/match/MetadataValue.h"
#include "search/match/ValueComparison.h"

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
// each fetch hands on strings of its own, made once per shape and string as its rows first need
// them (a search that keeps a few lines of each file would otherwise copy them all): by the time
// its rows are matched and shown, the next fetch composes with others.
CacheLineFilter::HandedLines& CacheLineFilter::handedOf(const CacheShape& shape) {
    auto it = m_handed.find(shape.id);
    if (it == m_handed.end()) {
        HandedLines handed;
        handed.lines.resize(shape.lines.size());
        handed.made.resize(shape.lines.size(), 0);
        it = m_handed.insert(shape.id, std::move(handed));
    }
    return *it;
}

const QString& CacheLineFilter::HandedLines::tag(const CacheShape& shape, int i) {
    MetadataLine& line = lines[size_t(i)];
    if (!(made[size_t(i)] & TagMade)) {
        const QString& tag = shape.lines[size_t(i)].tag;
        line.tag = QString(tag.constData(), tag.size());
        made[size_t(i)] |= TagMade;
    }
    return line.tag;
}

const MetadataLine& CacheLineFilter::HandedLines::line(const CacheShape& shape, int i) {
    tag(shape, i);
    if (!(made[size_t(i)] & ValueMade)) {
        const QString& value = shape.lines[size_t(i)].value;
        lines[size_t(i)].value = QString(value.constData(), value.size());
        made[size_t(i)] |= ValueMade;
    }
    return lines[size_t(i)];
}

const std::vector<char>& CacheLineFilter::tagsWantedOf(const CacheShape& shape) {
    auto it = m_tagsWanted.find(shape.id);
    if (it != m_tagsWanted.end())
        return *it;
    std::vector<char> wanted(shape.lines.size(), m_tags.empty());
    if (m_filter.judge) {
        // The judge's conditions name the same tags: one look at each line's tag serves both.
        const std::vector<quint64>& leaves = judgedLeavesOf(shape);
        for (size_t i = 0; i < shape.lines.size(); ++i)
            wanted[i] = leaves[i] != 0;
    } else if (!m_tags.empty()) {
        for (size_t i = 0; i < shape.lines.size(); ++i) {
            const QString shown = ShowGroupedTag(shape.lines[i].tag);
            wanted[i] = std::any_of(m_tags.begin(), m_tags.end(),
                                    [&](const TagPattern& tag) { return tag.matches(shown); });
        }
    }
    return *m_tagsWanted.insert(shape.id, std::move(wanted));
}

const std::vector<quint64>& CacheLineFilter::judgedLeavesOf(const CacheShape& shape) {
    auto it = m_judgedLeaves.find(shape.id);
    if (it != m_judgedLeaves.end())
        return *it;
    std::vector<quint64> leaves(shape.lines.size(), ~quint64(0));
    if (m_filter.judge) {
        for (size_t i = 0; i < shape.lines.size(); ++i)
            leaves[i] = m_filter.judge->leavesFor(ShowGroupedTag(shape.lines[i].tag));
    }
    return *m_judgedLeaves.insert(shape.id, std::move(leaves));
}

quint64 CacheLineFilter::satisfied(QStringView value, quint64 leaves) const {
    return m_filter.judge ? m_filter.judge->satisfiedAmong(leaves, ReadMetadataValue(value)) : leaves;
}

// Most stored values are short ASCII: they are read where they lie, widened on the stack, and
// only the lines kept are made into strings.
quint64 CacheLineFilter::storedSatisfied(const StoredText& value, quint64 leaves) const {
    if (!m_filter.judge)
        return leaves;
    // Dates and times, a third of what a photo's values are, satisfy no condition on numbers.
    if (!value.wide && !m_filter.judge->datesMaySatisfy(leaves) && BeginsAsDateOrTime(value.data, value.size))
        return 0;
    constexpr qsizetype Room = 64;
    if (value.wide || value.size > Room)
        return satisfied(value.toString(), leaves);
    char16_t widened[Room];
    for (qsizetype i = 0; i < value.size; ++i) {
        const auto c = static_cast<unsigned char>(value.data[i]);
        if (c >= 0x80)
            return satisfied(value.toString(), leaves);
        widened[i] = c;
    }
    return satisfied(QStringView(widened, value.size), leaves);
}

const std::vector<int>& CacheLineFilter::candidatesOf(CacheShape& shape) {
    auto it = m_candidates.find(shape.id);
    if (it != m_candidates.end())
        return *it;
    std::vector<int> c;
    const int count = int(shape.lines.size());
    if (m_filter.valuesOnly) {
        const std::vector<char>& tagWanted = tagsWantedOf(shape);
        const std::vector<quint64>& leaves = judgedLeavesOf(shape);
        std::vector<quint64> held;
        for (int i = 0; i < count; ++i) {
            const QString& value = shape.lines[size_t(i)].value;
            if (!tagWanted[size_t(i)] || !(m_filter.wordsToo || glim::MayBeValue(value)))
                continue;
            if (const quint64 satisfiedHere = satisfied(value, leaves[size_t(i)])) {
                c.push_back(i);
                held.push_back(satisfiedHere);
            }
        }
        m_candidatesHold.insert(shape.id, std::move(held));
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
    const std::vector<quint64>& leaves = judgedLeavesOf(shape);
    // A comparison on a few tags passes over the files that have none of them at once.
    if (shared.empty() && std::find(tagWanted.begin(), tagWanted.end(), 1) == tagWanted.end())
        return std::vector<MetadataLine>();
    if (!ReadBody(raw, true, count, m_raw))
        return std::nullopt;
    // The lines kept are chosen first, so that a file none is handed on from costs no rows, and
    // one that is found gets room for exactly its own.
    const std::vector<quint64>& sharedHold = m_candidatesHold[shape.id];
    quint64 held = 0; // the judge's conditions some line kept satisfies
    m_kept.clear();
    size_t s = 0;
    auto keepShared = [&](int upTo) {
        for (; s < shared.size() && shared[s] < upTo; ++s) {
            m_kept.push_back({shared[s], nullptr});
            held |= sharedHold[s];
        }
    };
    for (const BodyEntry& own : m_raw) {
        keepShared(own.index);
        if (s < shared.size() && shared[s] == own.index)
            ++s;
        if (!tagWanted[size_t(own.index)] || !(m_filter.wordsToo || StoredMayBeValue(own.value)))
            continue;
        if (const quint64 satisfiedHere = storedSatisfied(own.value, leaves[size_t(own.index)])) {
            m_kept.push_back({own.index, &own.value});
            held |= satisfiedHere;
        }
    }
    keepShared(count);
    std::vector<MetadataLine> lines;
    if (m_kept.empty() || (m_filter.judge && !m_filter.judge->holds(held)))
        return lines;
    HandedLines& handed = handedOf(shape);
    lines.reserve(m_kept.size());
    for (const Kept& kept : m_kept) {
        if (kept.own)
            lines.push_back({handed.tag(shape, kept.index), kept.own->toString()});
        else
            lines.push_back(handed.line(shape, kept.index));
    }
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
    HandedLines& handed = handedOf(shape);

    std::vector<MetadataLine> lines;
    lines.reserve(shared.size() + (anyOwn ? 4 : 0));
    size_t s = 0, f = 0;
    auto takeShared = [&](int upTo) {
        for (; s < shared.size() && shared[s] < upTo; ++s)
            lines.push_back(handed.line(shape, shared[s]));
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
            lines.push_back({handed.tag(shape, own.index), own.value.toString()});
    }
    takeShared(count);
    return lines;
}

} // namespace glim
