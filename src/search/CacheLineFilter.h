#pragma once

#include "CacheShapes.h"
#include "MetadataCacheFormat.h"

#include <QHash>
#include <optional>

namespace glim {

/// Chooses the lines worth handing back. Empty `text`: every line. Otherwise, with `ignoreCase`,
/// `text` is already folded (FoldCase) and a line is kept when its folded value contains it;
/// without, when its value contains `text` exactly. Only a pre-selection: the caller still applies
/// the real match rule to what it gets.
struct Prefilter {
    QString text;
    bool ignoreCase = true;
};

/// Applies a Prefilter to stored reports during one fetch, working on their stored bytes where
/// it can: most files hold the phrase in none of their own values, and one pass over the bytes
/// says so without decoding them.
class CacheLineFilter {
public:
    explicit CacheLineFilter(const Prefilter& filter) : m_filter(filter), m_needle(filter.text.toUtf8()) {}

    /// The file's lines that may match, in the report's order: the shape's that the file does not
    /// override, and its own values. nullopt when the body's bytes do not make sense.
    std::optional<std::vector<MetadataLine>> compose(CacheShape& shape, const QByteArray& raw,
                                                     const QByteArray& folded);

private:
    const std::vector<int>& candidatesOf(CacheShape& shape);
    bool mayMatch(const cache_format::StoredText& value, const cache_format::StoredText* folded) const;

    const Prefilter& m_filter;
    const QByteArray m_needle;                    // the phrase in UTF-8, for looking through stored bytes
    QHash<qint64, std::vector<int>> m_candidates; // per shape, the reference values that may match
    std::vector<cache_format::BodyEntry> m_raw, m_folded;
};

} // namespace glim
