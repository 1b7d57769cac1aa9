// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataCacheImpl.h"

namespace glim {

using namespace cache_impl;
using namespace cache_format;

std::vector<qint64> MetadataCache::Impl::find(const std::vector<QByteArray>& paths,
                                              const QByteArray& signature, ReportKind kind) {
    std::vector<qint64> entries(paths.size(), 0);
    SqliteTransaction reading(db);
    const qint64 sig = signatureId(signature);
    if (sig != 0 && paths.size() <= PointQueryLimit) {
        SqliteStatement query = statement(KeyByPath);
        for (size_t i = 0; i < paths.size(); ++i) {
            query.bind(1, paths[i]).bind(2, SerialiseReportKind(kind));
            if (query.step() && query.integer(PathEntrySignature) == sig)
                entries[i] = query.integer(PathEntryId);
            query.reset();
        }
    } else if (sig != 0) {
        // One pass over the key table beats a search of its index for each of many files.
        // The same file may stand in the list more than once: chain its places.
        QHash<QByteArray, size_t> firstPlace;
        firstPlace.reserve(qsizetype(paths.size()));
        std::vector<size_t> nextPlace(paths.size(), SIZE_MAX);
        for (size_t i = paths.size(); i-- > 0;) {
            auto it = firstPlace.find(paths[i]);
            if (it == firstPlace.end()) {
                firstPlace.insert(paths[i], i);
            } else {
                nextPlace[i] = *it;
                *it = i;
            }
        }
        SqliteStatement scan = statement(KindKeys);
        scan.bind(1, SerialiseReportKind(kind));
        while (scan.step()) {
            if (scan.integer(PathEntrySignature) != sig)
                continue;
            const auto it = firstPlace.constFind(scan.view(PathEntryPath));
            if (it == firstPlace.constEnd())
                continue;
            for (size_t i = *it; i != SIZE_MAX; i = nextPlace[i])
                entries[i] = scan.integer(PathEntryId);
        }
    }
    reading.commit();
    return entries;
}

std::vector<std::optional<MetadataCache::Lines>>
MetadataCache::Impl::fetch(const std::vector<FileIdentity>& files, const std::vector<qint64>& entries,
                           const QByteArray& signature, ReportKind kind, const Prefilter& filter) {
    struct Hit {
        size_t index;
        qint64 id;
    };
    std::vector<std::optional<Lines>> answers(files.size());
    std::vector<Hit> hits;
    for (size_t i = 0; i < files.size() && i < entries.size(); ++i) {
        if (entries[i] != 0 && files[i].cacheable)
            hits.push_back({i, entries[i]});
    }
    if (hits.empty())
        return answers;
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.id < b.id; });
    SqliteTransaction reading(db);
    const qint64 sig = signatureId(signature);
    if (sig == 0)
        return answers;
    const qint64 day = today();
    CacheLineFilter lineFilter(filter);
    SqliteStatement shapeQuery = statement(ShapeById);
    // Another program may have replaced an entry since find(): its key is checked again.
    auto answer = [&](const Hit& hit, const SqliteStatement& key, const SqliteStatement& body) {
        const FileIdentity& f = files[hit.index];
        if (key.integer(KeySignature) != sig || quint64(key.integer(KeyDevice)) != f.device ||
            quint64(key.integer(KeyInode)) != f.inode || key.integer(KeySize) != f.size ||
            key.integer(KeyModified) != f.mtimeNs || key.integer(KeyChanged) != f.ctimeNs ||
            DeserialiseReportKind(key.integer(KeyKind)) != kind)
            return;
        const QByteArray raw = body.view(BodyRaw), folded = body.view(BodyFolded);
        const qint64 shapeId = key.integer(KeyShape);
        if (quint64(body.integer(BodyChecksum)) != EntryChecksum(f, kind, sig, shapeId, raw, folded)) {
            droppedIds.push_back(key.integer(KeyId));
            problem = QStringLiteral("metadata cache: an entry failed its check and was dropped (%1)")
                          .arg(displayEscaped(path));
            return;
        }
        if (key.integer(KeySeen) < day)
            seenIds.push_back(key.integer(KeyId));
        if (CacheShape* shape = shapes.byId(shapeQuery, shapeId))
            answers[hit.index] = lineFilter.compose(*shape, raw, folded);
    };
    const qint64 first = hits.front().id, last = hits.back().id;
    // Files stored together lie together: when the numbers are close, one walk along each table,
    // side by side, reads them in order instead of a search for each.
    if (quint64(last - first) < 4 * quint64(hits.size())) {
        SqliteStatement keys = statement(KeysRange);
        SqliteStatement bodies = statement(BodiesRange);
        keys.bind(1, first).bind(2, last);
        bodies.bind(1, first).bind(2, last);
        bool bodyRow = bodies.step();
        size_t h = 0;
        while (h < hits.size() && keys.step()) {
            const qint64 id = keys.integer(KeyId);
            for (; h < hits.size() && hits[h].id < id; ++h) {
            }
            if (h == hits.size() || hits[h].id != id)
                continue;
            while (bodyRow && bodies.integer(BodyId) < id)
                bodyRow = bodies.step();
            for (; h < hits.size() && hits[h].id == id; ++h) {
                if (bodyRow && bodies.integer(BodyId) == id)
                    answer(hits[h], keys, bodies);
            }
        }
    } else {
        SqliteStatement key = statement(KeyById);
        SqliteStatement body = statement(BodyById);
        for (const Hit& hit : hits) {
            key.bind(1, hit.id);
            body.bind(1, hit.id);
            if (key.step() && body.step())
                answer(hit, key, body);
            key.reset();
            body.reset();
        }
    }
    reading.commit();
    noteDamagedShapes();
    return answers;
}

} // namespace glim
