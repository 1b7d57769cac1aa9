// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataCacheImpl.h"

namespace glim {

using namespace cache_impl;
using namespace cache_format;

// Answers in the order of `paths`, with the id of the entry stored under each path and kind with
// this signature, or 0. Both ways run inside one read transaction: up to PointQueryLimit paths,
// the index is searched once per path; above it, the kind's keys are scanned once and matched
// through a hash.
std::vector<qint64> MetadataCache::Impl::find(const std::vector<QByteArray>& paths,
                                              const QByteArray& signature, ReportKind kind) {
    // When signatureId gives 0, neither branch runs and every answer stays 0.
    std::vector<qint64> entries(paths.size(), 0);
    SqliteTransaction reading(reader.db);
    const qint64 sig = signatureId(reader, signature);
    if (sig != 0 && paths.size() <= PointQueryLimit) {
        SqliteStatement query = statement(reader, KeyByPath);
        for (size_t i = 0; i < paths.size(); ++i) {
            query.bind(1, paths[i]).bind(2, SerialiseReportKind(kind));
            // An entry under the same path and kind but made with another signature counts as no
            // hit.
            if (query.step() && query.integer(PathEntrySignature) == sig)
                entries[i] = query.integer(PathEntryId);
            // Resetting lets the same prepared statement be bound and stepped again for the next
            // path.
            query.reset();
        }
    } else if (sig != 0) {
        // One pass over the key table beats a search of its index for each of many files.
        // The same file may stand in the list more than once: chain its places.
        QHash<QByteArray, size_t> firstPlace;
        firstPlace.reserve(qsizetype(paths.size()));
        std::vector<size_t> nextPlace(paths.size(), SIZE_MAX);
        // Walking backwards leaves each path's lowest index in firstPlace, and nextPlace chains it
        // forward to its later places, with SIZE_MAX ending the chain. For paths a, b, a: i=2
        // stores a→2, i=1 stores b→1, and i=0 finds a, so nextPlace[0]=2 and a→0, giving the chain
        // 0→2.
        for (size_t i = paths.size(); i-- > 0;) {
            auto it = firstPlace.find(paths[i]);
            if (it == firstPlace.end()) {
                firstPlace.insert(paths[i], i);
            } else {
                nextPlace[i] = *it;
                *it = i;
            }
        }
        SqliteStatement scan = statement(reader, KindKeys);
        scan.bind(1, SerialiseReportKind(kind));
        while (scan.step()) {
            if (scan.integer(PathEntrySignature) != sig)
                continue;
            const auto it = firstPlace.constFind(scan.view(PathEntryPath));
            if (it == firstPlace.constEnd())
                continue;
            // Every place the path holds in the list gets the same entry id.
            for (size_t i = *it; i != SIZE_MAX; i = nextPlace[i])
                entries[i] = scan.integer(PathEntryId);
        }
    }
    reading.commit();
    return entries;
}

std::vector<MetadataCache::Impl::FetchHit>
MetadataCache::Impl::hitsByEntry(const std::vector<FileIdentity>& files, const std::vector<qint64>& entries) {
    std::vector<FetchHit> hits;
    // Only files that find() matched and that are marked cacheable become hits; the rest keep an
    // empty answer.
    for (size_t i = 0; i < files.size() && i < entries.size(); ++i) {
        if (entries[i] != 0 && files[i].cacheable)
            hits.push_back({i, entries[i]});
    }
    // Sorting by id gives walkAlong and seekEach their order, and lets liesClose read the span
    // from the two ends. Duplicate paths share an id, so they end up next to each other.
    std::sort(hits.begin(), hits.end(), [](const FetchHit& a, const FetchHit& b) { return a.id < b.id; });
    return hits;
}

// Another program may have replaced an entry since find(): its key is checked again.
bool MetadataCache::Impl::keyIsTheFiles(const SqliteStatement& key, const FileIdentity& file, qint64 sig,
                                        ReportKind kind) {
    // Every part of the file's identity must match. A change of size, times, inode or device means
    // the stored report was made from another state of the file.
    return key.integer(KeySignature) == sig && quint64(key.integer(KeyDevice)) == file.device &&
           quint64(key.integer(KeyInode)) == file.inode && key.integer(KeySize) == file.size &&
           key.integer(KeyModified) == file.mtimeNs && key.integer(KeyChanged) == file.ctimeNs &&
           DeserialiseReportKind(key.integer(KeyKind)) == kind;
}

bool MetadataCache::Impl::bodyIsSound(const SqliteStatement& key, const SqliteStatement& body,
                                      const FileIdentity& file, qint64 sig, ReportKind kind,
                                      std::vector<qint64>& dropped) {
    // The checksum takes in the file's identity, kind, signature, shape and both body columns, so
    // a body that does not belong to its key fails just as damaged bytes do.
    const quint64 expected =
        EntryChecksum(file, kind, sig, key.integer(KeyShape), body.view(BodyRaw), body.view(BodyFolded));
    if (quint64(body.integer(BodyChecksum)) == expected)
        return true;
    // fetch() hands the id to the writer to delete, and the caller's answer stays empty.
    dropped.push_back(key.integer(KeyId));
    //: %1 is the cache's path.
    setProblem(QCoreApplication::translate("glim::MetadataCache",
                                           "metadata cache: an entry failed its check and was dropped (%1)")
                   .arg(displayEscaped(path)));
    return false;
}

// Files stored together lie together: one walk along each table, side by side, reads them in
// order instead of a search for each.
void MetadataCache::Impl::walkAlong(const std::vector<FetchHit>& hits, const FetchVisit& visit) {
    SqliteStatement keys = statement(reader, KeysRange);
    SqliteStatement bodies = statement(reader, BodiesRange);
    // The range runs from the lowest to the highest hit id, so hits must be sorted and not empty,
    // which fetch() ensures.
    keys.bind(1, hits.front().id).bind(2, hits.back().id);
    bodies.bind(1, hits.front().id).bind(2, hits.back().id);
    bool bodyRow = bodies.step();
    size_t h = 0;
    // Both statements return rows in id order, so the two are advanced together as a merge. The
    // walk stops once every hit has been served.
    while (h < hits.size() && keys.step()) {
        const qint64 id = keys.integer(KeyId);
        // Hits below the current key row have no key row any more, so they are passed over
        // unanswered.
        for (; h < hits.size() && hits[h].id < id; ++h) {
        }
        if (h == hits.size() || hits[h].id != id)
            continue;
        // Body rows of ids that were not asked for are skipped until the current id is reached.
        while (bodyRow && bodies.integer(BodyId) < id)
            bodyRow = bodies.step();
        // Several hits may share one id when a file is listed twice; each is visited with the same
        // rows. A key without a body gives no answer.
        for (; h < hits.size() && hits[h].id == id; ++h) {
            if (bodyRow && bodies.integer(BodyId) == id)
                visit(hits[h], keys, bodies);
        }
    }
}

void MetadataCache::Impl::seekEach(const std::vector<FetchHit>& hits, const FetchVisit& visit) {
    SqliteStatement key = statement(reader, KeyById);
    SqliteStatement body = statement(reader, BodyById);
    for (const FetchHit& hit : hits) {
        key.bind(1, hit.id);
        body.bind(1, hit.id);
        // Both rows are needed: an id missing from either table gets no answer.
        if (key.step() && body.step())
            visit(hit, key, body);
        key.reset();
        body.reset();
    }
}

std::vector<std::optional<MetadataCache::Lines>>
MetadataCache::Impl::fetch(const std::vector<FileIdentity>& files, const std::vector<qint64>& entries,
                           const QByteArray& signature, ReportKind kind, const Prefilter& filter) {
    // An empty optional means "not cached"; answers are indexed as in the caller's list.
    std::vector<std::optional<Lines>> answers(files.size());
    const std::vector<FetchHit> hits = hitsByEntry(files, entries);
    if (hits.empty())
        return answers;
    SqliteTransaction reading(reader.db);
    const qint64 sig = signatureId(reader, signature);
    if (sig == 0)
        return answers;
    // today() is read once, so every entry in this call is marked with the same day.
    const qint64 day = today();
    CacheLineFilter lineFilter(filter);
    std::vector<Seen> seen;
    std::vector<qint64> dropped;
    SqliteStatement shapeQuery = statement(reader, ShapeById);
    const FetchVisit answer = [&](const FetchHit& hit, const SqliteStatement& key,
                                  const SqliteStatement& body) {
        const FileIdentity& file = files[hit.index];
        if (!keyIsTheFiles(key, file, sig, kind) || !bodyIsSound(key, body, file, sig, kind, dropped))
            return;
        // Entries already marked as seen today are not queued, which spares the writer that
        // update.
        if (key.integer(KeySeen) < day)
            seen.push_back({key.integer(KeyId), day});
        // If byId gives no shape, the answer stays empty.
        if (CacheShape* shape = reader.shapes.byId(shapeQuery, key.integer(KeyShape)))
            answers[hit.index] = lineFilter.compose(*shape, body.view(BodyRaw), body.view(BodyFolded));
    };
    // When the numbers are close, one walk; far apart, a search for each.
    if (liesClose(hits))
        walkAlong(hits, answer);
    else
        seekEach(hits, answer);
    reading.commit();
    noteDamagedShapes(reader);
    // The writer keeps the days of use and drops the damaged entries with its next batch.
    if (!seen.empty() || !dropped.empty()) {
        // seenIds and droppedIds belong to the writer thread, so they are appended to inside a job
        // posted to it. fetch() does not wait for that job.
        queue->post([this, seen = std::move(seen), dropped = std::move(dropped)] {
            seenIds.insert(seenIds.end(), seen.begin(), seen.end());
            droppedIds.insert(droppedIds.end(), dropped.begin(), dropped.end());
        });
    }
    return answers;
}

} // namespace glim
