// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The inside of MetadataCache, shared by the files that implement it: MetadataCache.cpp (opening,
// storing, the public calls) and MetadataCacheLookup.cpp (finding and fetching).

#include "CacheShapes.h"
#include "MetadataCache.h"
#include "MetadataCacheDatabase.h"
#include "MetadataCacheFiles.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"
#include "common/NativeText.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <array>
#include <cerrno>
#include <chrono>
#include <functional>
#include <limits>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>

namespace glim::cache_impl {

// Stores are written in batches of this many files, so that no transaction holds the lock long.
constexpr size_t FlushBatch = 256;
// Below this many files find() asks for each path; above, it reads the key table in one pass.
constexpr size_t PointQueryLimit = 512;
constexpr int BusyTimeoutMs = 2000;
constexpr qint64 SecondsPerDay = 86400;

// What a batch writes besides its rows' own bytes: the pages of the tables and indexes it touches,
// each written whole into the log.
constexpr qint64 PagesTouchedPerBatch = 8;
constexpr qint64 PageSize = cache_database::PageSize;
constexpr qint64 RowOverheadBytes = 96;

inline qint64 FreeBytesAt(const QByteArray& path) {
    struct statvfs fs {};
    if (::statvfs(path.constData(), &fs) != 0)
        return std::numeric_limits<qint64>::max();
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

inline QString MegabytesText(qint64 bytes) {
    return QStringLiteral("%1 MB").arg(double(bytes) / 1e6, 0, 'g', 3);
}

inline bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The columns of an entry's key, in the order of the statements that read keys (KeysRange, KeyById).
enum KeyColumn {
    KeyId,
    KeySignature,
    KeyDevice,
    KeyInode,
    KeySize,
    KeyModified,
    KeyChanged,
    KeySeen,
    KeyShape,
    KeyKind
};
// The columns of the statements that find entries by path (KeyByPath, KindKeys).
enum PathColumn { PathEntryId, PathEntrySignature, PathEntryPath };
// The columns of an entry's body (BodiesRange, BodyById).
enum BodyColumn { BodyId, BodyRaw, BodyFolded, BodyChecksum };

// The statements a search or a store runs again and again, prepared once.
enum Statement {
    SignatureId,
    KeyByPath,
    KindKeys,
    ShapeById,
    KeysRange,
    BodiesRange,
    KeyById,
    BodyById,
    AddSignature,
    KeepShape,
    PutEntry,
    PutBody,
    MarkSeen,
    DropEntry,
    DropBody,
    StatementCount
};
constexpr std::array<const char*, StatementCount> StatementSql = {
    "SELECT id FROM signatures WHERE bytes=?",
    "SELECT id, sig FROM entries WHERE path=? AND kind=?",
    "SELECT id, sig, path FROM entries WHERE kind=?",
    "SELECT tags_hash, lines FROM shapes WHERE id=?",
    "SELECT id, sig, dev, ino, size, mtime, ctime, seen, shape, kind FROM entries"
    " WHERE id BETWEEN ? AND ? ORDER BY id",
    "SELECT id, raw, folded, checksum FROM bodies WHERE id BETWEEN ? AND ? ORDER BY id",
    "SELECT id, sig, dev, ino, size, mtime, ctime, seen, shape, kind FROM entries WHERE id=?",
    "SELECT id, raw, folded, checksum FROM bodies WHERE id=?",
    "INSERT OR IGNORE INTO signatures(bytes) VALUES(?)",
    "INSERT OR IGNORE INTO shapes(id, tags_hash, lines) VALUES(?, ?, ?)",
    "INSERT INTO entries(path, kind, sig, dev, ino, size, mtime, ctime, seen, shape)"
    " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(path, kind) DO UPDATE SET"
    " sig=excluded.sig, dev=excluded.dev, ino=excluded.ino, size=excluded.size, mtime=excluded.mtime,"
    " ctime=excluded.ctime, seen=excluded.seen, shape=excluded.shape RETURNING id",
    "INSERT OR REPLACE INTO bodies(id, raw, folded, checksum) VALUES(?, ?, ?, ?)",
    "UPDATE entries SET seen=? WHERE id=? AND seen<?",
    "DELETE FROM entries WHERE id=?",
    "DELETE FROM bodies WHERE id=?",
};

} // namespace glim::cache_impl

namespace glim {

struct MetadataCache::Impl {
    // A search looks files up on a thread of its own while the window's thread stores what the
    // readers read: one caller at a time.
    mutable std::mutex mutex;
    QString path;
    QByteArray pathBytes;
    Options options;
    sqlite3* db = nullptr;
    SqliteStatementSet statements{cache_impl::StatementCount};
    dev_t fileDevice = 0;
    ino_t fileInode = 0;
    bool broken = false;
    // The disk refused a write (full, or a limit reached): nothing more is written until the run
    // ends, when what the log held has gone into the database and its room is free again.
    bool writesOff = false;
    // The files were removed (a log that could not be given back otherwise).
    bool removed = false;
    QString problem;

    struct Pending {
        FileIdentity file;
        QByteArray signature;
        ReportKind kind;
        Lines lines;
    };
    std::vector<Pending> pending;
    std::vector<qint64> seenIds;
    std::vector<qint64> droppedIds; // entries whose checksum failed

    CacheShapes shapes;

    ~Impl() { close(); }

    SqliteStatement statement(cache_impl::Statement which) {
        return statements.use(db, which, cache_impl::StatementSql[which]);
    }

    qint64 today() const {
        const qint64 now = options.now ? options.now() : QDateTime::currentSecsSinceEpoch();
        return now / cache_impl::SecondsPerDay;
    }

    // Two programs opening a new cache at once: one may find the file half made, with locks that
    // SQLite does not wait for here (only for those it knows will be freed). Try again, for as
    // long as a write would wait.
    void connect() {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            try {
                db = cache_database::OpenDatabase(pathBytes, cache_impl::BusyTimeoutMs);
                break;
            } catch (const SqliteError& error) {
                if ((error.primary() != SQLITE_BUSY && error.primary() != SQLITE_LOCKED) ||
                    waited.elapsed() >= cache_impl::BusyTimeoutMs)
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        struct stat st {};
        if (::lstat(pathBytes.constData(), &st) == 0)
            fileDevice = st.st_dev, fileInode = st.st_ino;
    }

    void close() {
        statements.finalizeAll();
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
    }

    // Only the file this object opened is moved: another program may already have made a new one.
    void moveAside() {
        struct stat st {};
        if (::lstat(pathBytes.constData(), &st) != 0 || st.st_dev != fileDevice || st.st_ino != fileInode)
            return;
        cache_files::MoveAside(pathBytes);
    }

    // The disk would not take a write: full, over a quota or a file size limit. SQLite names a
    // full disk only when the system said so at the write itself; a refused write, a journal
    // that cannot grow or be cut come in as plain I/O errors, the system's reason often lost.
    static bool isDiskRefusal(const SqliteError& error) {
        switch (error.code) {
        case SQLITE_FULL:
        case SQLITE_IOERR_WRITE:
        case SQLITE_IOERR_TRUNCATE:
        case SQLITE_IOERR_SHMSIZE:
            return true;
        default:
            return error.primary() == SQLITE_IOERR &&
                   (error.systemError == ENOSPC || error.systemError == EFBIG || error.systemError == EDQUOT);
        }
    }

    // Hands the write-ahead log's room back to the file system. It never waits: with another
    // program reading, the log stays for that program to hand back. True unless the disk refused
    // the database the room to take the log in.
    bool checkpoint() {
        if (!db)
            return true;
        sqlite3_busy_timeout(db, 0);
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        const SqliteError error{sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)),
                                sqlite3_system_errno(db)};
        sqlite3_busy_timeout(db, cache_impl::BusyTimeoutMs);
        return rc == SQLITE_OK || !isDiskRefusal(error);
    }

    // For the end of a run. A log the database has no room to take in would hold its room for
    // ever, and every later write would fail for want of it: the cache's files go instead, which
    // costs only the speed of what they held.
    void giveBackLog() {
        if (!checkpoint())
            removeFiles(QStringLiteral("its log could not be written into the database for want of room"));
    }

    // Only the files this object opened are removed: another program may already have made new
    // ones. The connection is closed first, so that nothing of it lands in files made anew.
    void removeFiles(const QString& why) {
        struct stat st {};
        const bool same =
            ::lstat(pathBytes.constData(), &st) == 0 && st.st_dev == fileDevice && st.st_ino == fileInode;
        close();
        broken = true;
        pending.clear();
        seenIds.clear();
        droppedIds.clear();
        shapes.forget();
        if (!same)
            return;
        QString reason;
        removed = cache_files::Remove(pathBytes, &reason);
        const QString outcome = removed ? QStringLiteral("so its files were removed to give their room back")
                                        : QStringLiteral("nor could its files be removed: %1").arg(reason);
        problem = problem.isEmpty()
                      ? QStringLiteral("metadata cache: %1 (%2), %3").arg(why, displayEscaped(path), outcome)
                      : QStringLiteral("%1; %2, %3").arg(problem, why, outcome);
    }

    // Keeps the reserve: a batch is written only when, with it in the log and copied into the
    // database, and with what the log holds already copied too, the disk keeps the reserve free.
    bool leavesReserve() const {
        if (options.reserveBytes <= 0)
            return true;
        qint64 bytes = 0;
        for (const Pending& p : pending) {
            bytes += p.file.pathBytes.size() * 2 + cache_impl::RowOverheadBytes;
            for (const MetadataLine& line : p.lines)
                bytes += line.tag.size() + line.value.size();
        }
        bytes += qint64(seenIds.size() + droppedIds.size()) * cache_impl::RowOverheadBytes;
        struct stat log {};
        const qint64 logBytes = ::stat((pathBytes + "-wal").constData(), &log) == 0 ? qint64(log.st_size) : 0;
        const qint64 needed =
            2 * (bytes + cache_impl::PagesTouchedPerBatch * cache_impl::PageSize) + logBytes;
        return cache_impl::FreeBytesAt(folderBytes()) - needed >= options.reserveBytes;
    }

    QByteArray folderBytes() const { return pathBytes.left(pathBytes.lastIndexOf('/')); }

    void fail(const SqliteError& error, const QString& doing) {
        problem = QStringLiteral("metadata cache %1: %2 (%3)").arg(doing, error.what, displayEscaped(path));
        if (cache_impl::IsDamage(error.code)) {
            broken = true;
            moveAside();
            problem += QStringLiteral("; it was moved aside and is not used in this run");
        } else if (isDiskRefusal(error)) {
            // Every further batch would fail the same way, and grow the log while it tried.
            writesOff = true;
            pending.clear();
            seenIds.clear();
            problem += QStringLiteral("; nothing more is written in this run");
            checkpoint();
        }
    }

    // Said in our words, once for what one call met: the files whose entries rest on it are read
    // again, and stored with a shape made anew.
    void noteDamagedShapes() {
        if (shapes.takeDamage())
            problem = QStringLiteral("metadata cache: values shared by several entries were damaged; "
                                     "their files are read again (%1)")
                          .arg(displayEscaped(path));
    }

    qint64 signatureId(const QByteArray& signature) {
        SqliteStatement find = statement(cache_impl::SignatureId);
        find.bind(1, signature);
        return find.step() ? find.integer(0) : 0;
    }

    void writePending() {
        if (broken || writesOff || (pending.empty() && seenIds.empty() && droppedIds.empty()))
            return;
        if (!leavesReserve()) {
            writesOff = true;
            pending.clear();
            seenIds.clear();
            droppedIds.clear();
            problem = QStringLiteral("metadata cache not written: less than %1 would be left free on its "
                                     "disk (%2); nothing more is written in this run")
                          .arg(cache_impl::MegabytesText(options.reserveBytes), displayEscaped(path));
            return;
        }
        const qint64 day = today();
        SqliteTransaction writing(db, SqliteTransaction::Mode::Immediate);
        SqliteStatement addSignature = statement(cache_impl::AddSignature);
        SqliteStatement keepShape = statement(cache_impl::KeepShape);
        SqliteStatement putEntry = statement(cache_impl::PutEntry);
        SqliteStatement putBody = statement(cache_impl::PutBody);
        QHash<QByteArray, qint64> signatureIds;
        QSet<qint64> shapesKept;
        for (const Pending& p : pending) {
            auto sig = signatureIds.find(p.signature);
            if (sig == signatureIds.end()) {
                addSignature.bind(1, p.signature).run();
                sig = signatureIds.insert(p.signature, signatureId(p.signature));
            }
            const std::shared_ptr<CacheShape> shape = shapes.choose(db, p.lines);
            // Pruning by another program may have dropped a shape this one still holds.
            if (!shapesKept.contains(shape->id)) {
                keepShape.bind(1, shape->id).bind(2, qint64(shape->tagsHash)).bind(3, shape->stored).run();
                shapesKept.insert(shape->id);
            }
            const cache_format::Body body = cache_format::EncodeBody(shape->lines, p.lines);
            const FileIdentity& f = p.file;
            putEntry.bind(1, f.pathBytes).bind(2, cache_format::SerialiseReportKind(p.kind)).bind(3, *sig);
            putEntry.bind(4, qint64(f.device)).bind(5, qint64(f.inode)).bind(6, f.size).bind(7, f.mtimeNs);
            putEntry.bind(8, f.ctimeNs).bind(9, day).bind(10, shape->id);
            putEntry.step();
            const qint64 id = putEntry.integer(0);
            putEntry.reset();
            putBody.bind(1, id).bind(2, body.raw);
            if (body.folded.isEmpty())
                putBody.bindNull(3);
            else
                putBody.bind(3, body.folded);
            putBody.bind(
                4, qint64(cache_format::EntryChecksum(f, p.kind, *sig, shape->id, body.raw, body.folded)));
            putBody.run();
        }
        SqliteStatement seen = statement(cache_impl::MarkSeen);
        for (qint64 id : seenIds)
            seen.bind(1, day).bind(2, id).bind(3, day).run();
        SqliteStatement dropEntry = statement(cache_impl::DropEntry);
        SqliteStatement dropBody = statement(cache_impl::DropBody);
        for (qint64 id : droppedIds) {
            dropEntry.bind(1, id).run();
            dropBody.bind(1, id).run();
        }
        writing.commit();
        pending.clear();
        seenIds.clear();
        droppedIds.clear();
        noteDamagedShapes();
    }

    void flush() {
        try {
            writePending();
        } catch (const SqliteError& error) {
            pending.clear();
            seenIds.clear();
            droppedIds.clear();
            shapes.forget();
            fail(error, QStringLiteral("not written"));
        }
    }

    std::vector<qint64> find(const std::vector<QByteArray>& paths, const QByteArray& signature,
                             ReportKind kind);
    std::vector<std::optional<Lines>> fetch(const std::vector<FileIdentity>& files,
                                            const std::vector<qint64>& entries, const QByteArray& signature,
                                            ReportKind kind, const Prefilter& filter);
    bool maintain();

    // The parts of fetch(): which entries to read, in the order of their numbers; the two ways
    // along the tables, each handing every entry found to `visit` with its key and body rows;
    // the checks an entry must pass.
    struct FetchHit {
        size_t index; // in the caller's list
        qint64 id;
    };
    using FetchVisit =
        std::function<void(const FetchHit&, const SqliteStatement& key, const SqliteStatement& body)>;
    static std::vector<FetchHit> hitsByEntry(const std::vector<FileIdentity>& files,
                                             const std::vector<qint64>& entries);
    void walkAlong(const std::vector<FetchHit>& hits, const FetchVisit& visit);
    void seekEach(const std::vector<FetchHit>& hits, const FetchVisit& visit);
    static bool keyIsTheFiles(const SqliteStatement& key, const FileIdentity& file, qint64 sig,
                              ReportKind kind);
    bool bodyIsSound(const SqliteStatement& key, const SqliteStatement& body, const FileIdentity& file,
                     qint64 sig, ReportKind kind);
};

} // namespace glim
