// SPDX-License-Identifier: GPL-3.0-or-later
#include "CacheShapes.h"

#include "MetadataCacheFormat.h"
#include "SqliteStatement.h"

#include <sqlite3.h>
#include <utility>

namespace glim {

using namespace cache_format;

namespace {

// A file's tags seldom change, but its values may drift from the shape's: past this many shapes
// for one tag sequence, the closest one is taken whatever it costs.
constexpr int ShapesPerTags = 8;

} // namespace

// Decodes the stored bytes into lines. When they do not decode, it sets the damage flag for
// takeDamage() and caches nothing, so a later byId() for the same number reads the row again.
std::shared_ptr<CacheShape> CacheShapes::load(qint64 id, quint64 tagsHash, const QByteArray& stored) {
    std::optional<Lines> lines = DecodeShape(stored);
    if (!lines) {
        m_damaged = true;
        return nullptr;
    }
    auto shape = std::make_shared<CacheShape>();
    shape->id = id;
    shape->tagsHash = tagsHash;
    shape->lines = std::move(*lines);
    shape->stored = stored;
    m_shapes.insert(id, shape);
    return shape;
}

// Looks in memory first. Otherwise the query's first parameter is the id, column 0 gives the tags
// hash and column 1 the encoded lines. When no row is found, nothing is cached and nullptr comes
// back.
CacheShape* CacheShapes::byId(SqliteStatement& query, qint64 id) {
    if (auto it = m_shapes.constFind(id); it != m_shapes.constEnd())
        return it->get();
    query.bind(1, id);
    std::shared_ptr<CacheShape> shape;
    if (query.step())
        shape = load(id, quint64(query.integer(0)), query.bytes(1));
    // Resets the caller's statement so that it can be bound and stepped again for the next id.
    query.reset();
    return shape.get();
}

std::shared_ptr<CacheShape> CacheShapes::choose(sqlite3* db, const Lines& lines) {
    const quint64 hash = TagsHash(lines);
    // The table is read once per tags hash in this object's life, until forget(). Shapes this
    // object makes later are appended to m_byTags directly further down.
    if (!m_tagsLoaded.contains(hash)) {
        SqliteStatement query(db, "SELECT id, lines FROM shapes WHERE tags_hash=?");
        query.bind(1, qint64(hash));
        while (query.step()) {
            const qint64 id = query.integer(0);
            // A look-up may have read it already.
            if (m_shapes.contains(id) || load(id, hash, query.bytes(1)))
                m_byTags[hash].append(id);
        }
        m_tagsLoaded.insert(hash);
    }
    std::shared_ptr<CacheShape> best;
    int bestDifferences = 0;
    int sameTags = 0;
    for (qint64 id : m_byTags.value(hash)) {
        const std::shared_ptr<CacheShape> shape = m_shapes.value(id);
        // Equal hashes do not prove equal tags, so SameTags() drops shapes that only share the
        // hash.
        if (!shape || !SameTags(shape->lines, lines))
            continue;
        ++sameTags;
        const int differences = CountDifferences(shape->lines, lines);
        // The strict comparison keeps the first of several shapes with the same count.
        if (!best || differences < bestDifferences)
            best = shape, bestDifferences = differences;
    }
    // With 10 lines, a shape differing in up to 5 is reused and one differing in 6 is not. With 9
    // lines the limit is 4. Once 8 shapes share the tags, the closest is reused at any count.
    if (best && (bestDifferences <= int(lines.size()) / 2 || sameTags >= ShapesPerTags))
        return best;

    auto shape = std::make_shared<CacheShape>();
    shape->tagsHash = hash;
    shape->lines = lines;
    shape->stored = EncodeShape(lines);
    SqliteStatement insert(db, "INSERT INTO shapes(tags_hash, lines) VALUES(?, ?)");
    insert.bind(1, qint64(hash)).bind(2, shape->stored).run();
    // The row id comes from this connection's last insert, taken right after run().
    shape->id = sqlite3_last_insert_rowid(db);
    m_shapes.insert(shape->id, shape);
    m_byTags[hash].append(shape->id);
    return shape;
}

bool CacheShapes::takeDamage() {
    // Reports the flag and clears it, so each damage is told once.
    return std::exchange(m_damaged, false);
}

void CacheShapes::forget() {
    // Clears all three together, so that choose() reads the table again for each hash and byId()
    // queries again.
    m_shapes.clear();
    m_byTags.clear();
    m_tagsLoaded.clear();
}

} // namespace glim
