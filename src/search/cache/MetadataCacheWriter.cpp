// SPDX-License-Identifier: GPL-3.0-or-later
// The writer thread's side of MetadataCache: everything here runs as a job of its queue, on its
// own connection.
#include "MetadataCacheImpl.h"

namespace glim {

using namespace cache_impl;
using namespace cache_format;

void MetadataCache::Impl::keep(Pending p) {
    if (broken || writesOff)
        return;
    pending.push_back(std::move(p));
    if (pending.size() >= FlushBatch)
        flush();
}

void MetadataCache::Impl::dropPending() {
    pending.clear();
    seenIds.clear();
    droppedIds.clear();
}

void MetadataCache::Impl::flush() {
    try {
        writePending();
    } catch (const SqliteError& error) {
        dropPending();
        // Shapes made in the batch rolled back have numbers another program may now give others.
        writer.shapes.forget();
        //: %1 is SQLite's own message, %2 the cache's path.
        fail(writer, error,
             QCoreApplication::translate("glim::MetadataCache", "metadata cache not written: %1 (%2)"));
    }
}

// Keeps the reserve: a batch is written only when, with it in the log and copied into the
// database, and with what the log holds already copied too, the disk keeps the reserve free.
bool MetadataCache::Impl::leavesReserve() const {
    if (options.reserveBytes <= 0)
        return true;
    qint64 bytes = 0;
    for (const Pending& p : pending) {
        bytes += p.file.pathBytes.size() * 2 + RowOverheadBytes;
        for (const MetadataLine& line : p.lines)
            bytes += line.tag.size() + line.value.size();
    }
    bytes += qint64(seenIds.size() + droppedIds.size()) * RowOverheadBytes;
    struct stat log {};
    const qint64 logBytes = ::stat((pathBytes + "-wal").constData(), &log) == 0 ? qint64(log.st_size) : 0;
    const qint64 needed = 2 * (bytes + PagesTouchedPerBatch * PageSize) + logBytes;
    return FreeBytesAt(folderBytes()) - needed >= options.reserveBytes;
}

void MetadataCache::Impl::writePending() {
    if (broken || (pending.empty() && seenIds.empty() && droppedIds.empty()))
        return;
    if (writesOff) {
        dropPending();
        return;
    }
    if (!leavesReserve()) {
        writesOff = true;
        dropPending();
        //: %1 is a size such as 64 MB, %2 the cache's path.
        setProblem(
            QCoreApplication::translate("glim::MetadataCache",
                                        "metadata cache not written: less than %1 would be left free on "
                                        "its disk (%2); nothing more is written in this run")
                .arg(MegabytesText(options.reserveBytes), displayEscaped(path)));
        return;
    }
    SqliteTransaction writing(writer.db, SqliteTransaction::Mode::Immediate);
    SqliteStatement addSignature = statement(writer, AddSignature);
    SqliteStatement keepShape = statement(writer, KeepShape);
    SqliteStatement putEntry = statement(writer, PutEntry);
    SqliteStatement putBody = statement(writer, PutBody);
    QHash<QByteArray, qint64> signatureIds;
    QSet<qint64> shapesKept;
    for (const Pending& p : pending) {
        auto sig = signatureIds.find(p.signature);
        if (sig == signatureIds.end()) {
            addSignature.bind(1, p.signature).run();
            sig = signatureIds.insert(p.signature, signatureId(writer, p.signature));
        }
        const std::shared_ptr<CacheShape> shape = writer.shapes.choose(writer.db, p.lines);
        // Pruning by another program may have dropped a shape this one still holds.
        if (!shapesKept.contains(shape->id)) {
            keepShape.bind(1, shape->id).bind(2, qint64(shape->tagsHash)).bind(3, shape->stored).run();
            shapesKept.insert(shape->id);
        }
        writeEntry(putEntry, putBody, p, *sig, *shape);
    }
    writeSeenAndDropped();
    writing.commit();
    dropPending();
    noteDamagedShapes(writer);
}

void MetadataCache::Impl::writeEntry(SqliteStatement& putEntry, SqliteStatement& putBody, const Pending& p,
                                     qint64 sig, const CacheShape& shape) {
    const Body body = EncodeBody(shape.lines, p.lines);
    const FileIdentity& f = p.file;
    putEntry.bind(1, f.pathBytes).bind(2, SerialiseReportKind(p.kind)).bind(3, sig);
    putEntry.bind(4, qint64(f.device)).bind(5, qint64(f.inode)).bind(6, f.size).bind(7, f.mtimeNs);
    putEntry.bind(8, f.ctimeNs).bind(9, p.day).bind(10, shape.id);
    putEntry.step();
    const qint64 id = putEntry.integer(0);
    putEntry.reset();
    putBody.bind(1, id).bind(2, body.raw);
    if (body.folded.isEmpty())
        putBody.bindNull(3);
    else
        putBody.bind(3, body.folded);
    putBody.bind(4, qint64(EntryChecksum(f, p.kind, sig, shape.id, body.raw, body.folded)));
    putBody.run();
}

void MetadataCache::Impl::writeSeenAndDropped() {
    SqliteStatement seen = statement(writer, MarkSeen);
    for (const Seen& s : seenIds)
        seen.bind(1, s.day).bind(2, s.id).bind(3, s.day).run();
    SqliteStatement dropEntry = statement(writer, DropEntry);
    SqliteStatement dropBody = statement(writer, DropBody);
    for (qint64 id : droppedIds) {
        dropEntry.bind(1, id).run();
        dropBody.bind(1, id).run();
    }
}

bool MetadataCache::Impl::maintain(qint64 day) {
    flush();
    bool pruned = false;
    if (!broken) {
        try {
            pruned = !writesOff && leavesReserve() &&
                     cache_database::Prune(writer.db, day, options.maxAgeDays, options.sizeLimitBytes);
        } catch (const SqliteError& error) {
            //: Old entries of the metadata cache could not be removed. %1 is SQLite's own message, %2
            //: the cache's path.
            fail(writer, error,
                 QCoreApplication::translate("glim::MetadataCache", "metadata cache not pruned: %1 (%2)"));
        }
        if (!broken)
            giveBackLog();
    }
    writesOff = false;
    return pruned;
}

bool MetadataCache::Impl::clear() {
    dropPending();
    writer.shapes.forget();
    if (broken)
        return false;
    try {
        {
            SqliteTransaction clearing(writer.db, SqliteTransaction::Mode::Immediate);
            SqliteExecute(writer.db, "DELETE FROM entries; DELETE FROM bodies; DELETE FROM shapes;"
                                     "DELETE FROM signatures");
            clearing.commit();
        }
        SqliteExecute(writer.db, "PRAGMA incremental_vacuum");
        checkpoint(writer);
        return true;
    } catch (const SqliteError& error) {
        //: %1 is SQLite's own message, %2 the cache's path.
        fail(writer, error,
             QCoreApplication::translate("glim::MetadataCache", "metadata cache not cleared: %1 (%2)"));
        if (!broken && isDiskRefusal(error))
            //: Why the metadata cache's files were removed; "it" is the cache.
            removeFiles(
                QCoreApplication::translate("glim::MetadataCache", "the disk had no room to empty it"));
        const std::lock_guard lock(stateMutex);
        return removed;
    }
}

// For the end of a run. A log the database has no room to take in would hold its room for
// ever, and every later write would fail for want of it: the cache's files go instead, which
// costs only the speed of what they held.
void MetadataCache::Impl::giveBackLog() {
    if (!checkpoint(writer))
        //: Why the metadata cache's files were removed; "its" is the cache's.
        removeFiles(QCoreApplication::translate(
            "glim::MetadataCache", "its log could not be written into the database for want of room"));
}

// Only the files this object opened are removed: another program may already have made new
// ones. Both connections are closed first, so that nothing of them lands in files made anew.
void MetadataCache::Impl::removeFiles(const QString& why) {
    const bool same = isOurFile();
    broken = true;
    writer.close();
    {
        const std::lock_guard lock(readMutex);
        reader.close();
    }
    dropPending();
    if (!same)
        return;
    QString reason;
    const bool gone = cache_files::Remove(pathBytes, &reason);
    const QString shownPath = displayEscaped(path);
    const std::lock_guard lock(stateMutex);
    removed = gone;
    // What was said already comes first; `why` joins it.
    if (problem.isEmpty() && gone) {
        //: %1 says why the metadata cache's files were removed, %2 is the cache's path.
        problem =
            QCoreApplication::translate("glim::MetadataCache",
                                        "metadata cache: %1 (%2), so its files were removed to give their "
                                        "room back")
                .arg(why, shownPath);
    } else if (problem.isEmpty()) {
        //: %1 says why the metadata cache's files were to be removed, %2 is the cache's path, %3
        //: the system's reason they could not be.
        problem = QCoreApplication::translate("glim::MetadataCache",
                                              "metadata cache: %1 (%2), nor could its files be removed: %3")
                      .arg(why, shownPath, reason);
    } else if (gone) {
        //: %1 is what was said of the metadata cache before, %2 why its files were removed.
        problem = QCoreApplication::translate("glim::MetadataCache",
                                              "%1; %2, so its files were removed to give their room back")
                      .arg(problem, why);
    } else {
        //: %1 is what was said of the metadata cache before, %2 why its files were to be removed,
        //: %3 the system's reason they could not be.
        problem =
            QCoreApplication::translate("glim::MetadataCache", "%1; %2, nor could its files be removed: %3")
                .arg(problem, why, reason);
    }
}

} // namespace glim
