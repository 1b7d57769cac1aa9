// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CacheShapes.h"
#include "MetadataCacheFormat.h"
#include "search/match/TagPattern.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>

namespace glim {

class ValueComparison;

/// Chooses the lines worth handing back. Empty `text`: every line. Otherwise, with `ignoreCase`,
/// `text` is already folded (FoldCase) and a line is kept when its folded value contains it;
/// without, when its value contains `text` exactly. Only a pre-selection: the caller still applies
/// the real match rule to what it gets.
///
/// For comparing values, `valuesOnly` keeps only the lines whose value may be read as one
/// (MayBeValue) and, when `tags` is not empty, whose tag as shown (ShowGroupedTag) matches one of
/// these patterns (TagPattern); `text` is then empty. With `wordsToo` as well, every line of those
/// tags is kept, whatever its value. With `judge` as well (a comparison whose conditions all
/// compare values), only the lines whose value satisfies one of its conditions on their tag: no
/// other line changes what it finds, and most lines of a file satisfy none.
struct Prefilter {
    QString text;
    bool ignoreCase = true;
    bool valuesOnly = false;
    QStringList tags = {};
    bool wordsToo = false;
    std::shared_ptr<const ValueComparison> judge = {};

    bool operator==(const Prefilter&) const = default;
};

/// Applies a Prefilter to stored reports during one fetch, working on their stored bytes where
/// it can: most files hold the phrase in none of their own values, and one pass over the bytes
/// says so without decoding them.
class CacheLineFilter {
public:
    explicit CacheLineFilter(const Prefilter& filter);

    /// The file's lines that may match, in the report's order: the shape's that the file does not
    /// override, and its own values. nullopt when the body's bytes do not make sense.
    std::optional<std::vector<MetadataLine>> compose(CacheShape& shape, const QByteArray& raw,
                                                     const QByteArray& folded);

private:
    struct HandedLines {
        enum : char { TagMade = 1, ValueMade = 2 };
        std::vector<MetadataLine> lines;
        std::vector<char> made;

        const QString& tag(const CacheShape& shape, int i);
        const MetadataLine& line(const CacheShape& shape, int i);
    };
    HandedLines& handedOf(const CacheShape& shape);
    const std::vector<int>& candidatesOf(CacheShape& shape);
    const std::vector<char>& tagsWantedOf(const CacheShape& shape);
    const std::vector<quint64>& judgedLeavesOf(const CacheShape& shape);
    quint64 satisfied(QStringView value, quint64 leaves) const;
    quint64 storedSatisfied(const cache_format::StoredText& value, quint64 leaves) const;
    std::optional<std::vector<MetadataLine>> composeValues(CacheShape& shape, const QByteArray& raw);
    bool mayMatch(const cache_format::StoredText& value, const cache_format::StoredText* folded) const;

    const Prefilter& m_filter;
    const QByteArray m_needle;                    // the phrase in UTF-8, for looking through stored bytes
    QHash<qint64, std::vector<int>> m_candidates; // per shape, the reference values that may match
    QHash<qint64, std::vector<quint64>> m_candidatesHold; // and the judge's conditions each satisfies
    std::vector<TagPattern> m_tags;
    QHash<qint64, std::vector<char>> m_tagsWanted; // per shape and line, whether its tag is wanted
    // Per shape and line, the judge's conditions on the line's tag.
    QHash<qint64, std::vector<quint64>> m_judgedLeaves;
    // Per shape, copies of its lines that this filter's rows share (see handedOf).
    QHash<qint64, HandedLines> m_handed;
    std::vector<cache_format::BodyEntry> m_raw, m_folded;
    // A file's lines to hand on, by their place in the shape: own values with their stored text.
    struct Kept {
        int index;
        const cache_format::StoredText* own;
    };
    std::vector<Kept> m_kept;
};

} // namespace glim
