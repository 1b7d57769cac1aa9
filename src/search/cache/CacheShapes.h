// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/MetadataLine.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

struct sqlite3;

namespace glim {

class SqliteStatement;

/// A report's tags with a reference value for each, shared by the files whose reports have the
/// same tags (see MetadataCacheFormat.h).
struct CacheShape {
    qint64 id = 0;
    quint64 tagsHash = 0;
    std::vector<MetadataLine> lines;
    QByteArray stored;
    std::vector<QString> folded; // made on the first case-ignoring look-up
};

/// The shapes of one connection that this program has read or made, by number. Its calls throw
/// SqliteError.
class CacheShapes {
public:
    /// The shape numbered `id`, read with `query` (which selects tags_hash and lines by id) when
    /// not known yet; nullptr when there is none or its bytes are damaged.
    CacheShape* byId(SqliteStatement& query, qint64 id);

    /// The shape to store `lines` against: the closest one with the same tags, or a new one,
    /// inserted into the shapes table of `db`.
    std::shared_ptr<CacheShape> choose(sqlite3* db, const std::vector<MetadataLine>& lines);

    /// Shapes made inside a transaction that was rolled back have numbers that another program
    /// may now give other content: forget them all, they are read again when needed.
    void forget();

    /// True when a shape read since the last call was damaged (its files are then read again).
    bool takeDamage();

private:
    std::shared_ptr<CacheShape> load(qint64 id, quint64 tagsHash, const QByteArray& stored);

    QHash<qint64, std::shared_ptr<CacheShape>> m_shapes;
    QHash<quint64, QList<qint64>> m_byTags;
    QSet<quint64> m_tagsLoaded;
    bool m_damaged = false;
};

} // namespace glim
