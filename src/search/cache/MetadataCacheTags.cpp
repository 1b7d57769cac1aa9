// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataCacheImpl.h"
#include "search/match/GroupedTag.h"

// Counting tags needs only the keys: a report's tags are its shape's, and the files of a folder
// share a handful of shapes, so each shape is read once however many files use it, and no file's
// own values are touched.

namespace glim {

using namespace cache_impl;

std::vector<qint64> MetadataCache::Impl::shapesOf(const std::vector<FileIdentity>& files,
                                                  const std::vector<FetchHit>& hits, qint64 sig,
                                                  ReportKind kind) {
    std::vector<qint64> shapes(hits.size(), 0);
    auto take = [&](size_t h, const SqliteStatement& key) {
        if (keyIsTheFiles(key, files[hits[h].index], sig, kind))
            shapes[h] = key.integer(KeyShape);
    };
    // As fetch() does: one walk along the keys when the numbers lie close, a search for each
    // when they are far apart.
    if (liesClose(hits)) {
        SqliteStatement keys = statement(reader, KeysRange);
        keys.bind(1, hits.front().id).bind(2, hits.back().id);
        size_t h = 0;
        while (h < hits.size() && keys.step()) {
            const qint64 id = keys.integer(KeyId);
            for (; h < hits.size() && hits[h].id < id; ++h) {
            }
            for (; h < hits.size() && hits[h].id == id; ++h)
                take(h, keys);
        }
    } else {
        SqliteStatement key = statement(reader, KeyById);
        for (size_t h = 0; h < hits.size(); ++h) {
            key.bind(1, hits[h].id);
            if (key.step())
                take(h, key);
            key.reset();
        }
    }
    return shapes;
}

CachedTagCounts MetadataCache::Impl::countTags(const std::vector<FileIdentity>& files,
                                               const QByteArray& signature, ReportKind kind) {
    CachedTagCounts counts;
    counts.counted.assign(files.size(), false);
    std::vector<QByteArray> paths;
    paths.reserve(files.size());
    for (const FileIdentity& file : files)
        paths.push_back(file.pathBytes);
    const std::vector<FetchHit> hits = hitsByEntry(files, find(paths, signature, kind));
    if (hits.empty())
        return counts;
    SqliteTransaction reading(reader.db);
    const qint64 sig = signatureId(reader, signature);
    if (sig == 0)
        return counts;
    const std::vector<qint64> shapes = shapesOf(files, hits, sig, kind);
    QHash<qint64, qint64> filesPerShape;
    for (size_t h = 0; h < hits.size(); ++h) {
        if (shapes[h] != 0)
            ++filesPerShape[shapes[h]];
    }
    QHash<qint64, bool> usable;
    SqliteStatement shapeQuery = statement(reader, ShapeById);
    for (auto it = filesPerShape.cbegin(); it != filesPerShape.cend(); ++it) {
        const CacheShape* shape = reader.shapes.byId(shapeQuery, it.key());
        usable.insert(it.key(), shape != nullptr);
        if (!shape)
            continue;
        // A tag a report holds twice (the same description from two groups) is one tag of the file.
        QSet<QString> tags;
        for (const MetadataLine& line : shape->lines)
            tags.insert(kind == ReportKind::AllTags ? ShowGroupedTag(line.tag) : line.tag);
        for (const QString& tag : tags)
            counts.files[tag] += it.value();
    }
    reading.commit();
    noteDamagedShapes(reader);
    for (size_t h = 0; h < hits.size(); ++h) {
        if (shapes[h] != 0 && usable.value(shapes[h]))
            counts.counted[hits[h].index] = true;
    }
    return counts;
}

CachedTagCounts MetadataCache::countTags(const std::vector<FileIdentity>& files, const QByteArray& signature,
                                         ReportKind kind, const std::atomic<bool>* cancelled) {
    d->settle();
    const std::lock_guard lock(d->readMutex);
    const auto nothing = [&files] { return CachedTagCounts{{}, std::vector<bool>(files.size(), false)}; };
    if (d->broken)
        return nothing();
    sqlite3* db = d->reader.db;
    if (cancelled) {
        sqlite3_progress_handler(
            db, 1000, [](void* flag) { return int(static_cast<const std::atomic<bool>*>(flag)->load()); },
            const_cast<std::atomic<bool>*>(cancelled));
    }
    CachedTagCounts counts;
    try {
        counts = d->countTags(files, signature, kind);
    } catch (const SqliteError& error) {
        if (error.primary() != SQLITE_INTERRUPT)
            d->fail(d->reader, error, d->notRead());
        counts = nothing();
    }
    if (cancelled)
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return counts;
}

} // namespace glim
