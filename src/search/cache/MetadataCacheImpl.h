// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The inside of MetadataCache, shared by the files that implement it: MetadataCache.cpp (opening,
// the public calls), MetadataCacheLookup.cpp (finding and fetching, on the callers' threads) and
// MetadataCacheWriter.cpp (storing, pruning and clearing, on the writer thread).

#include "CacheConnection.h"
#include "CacheWriteQueue.h"
#include "MetadataCache.h"
#include "MetadataCacheDatabase.h"
#include "MetadataCacheFiles.h"
#include "SqliteStatement.h"
#include "SqliteTransaction.h"
#include "common/NativeText.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <limits>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>

namespace glim::cache_impl {

// Stores are written in batches of this many files, so that no transaction holds the lock long.
constexpr size_t FlushBatch = 256;
// How long closing the cache lets its writer finish what was handed to it; what is left then is
// dropped, which costs only the speed of reading those files again.
constexpr std::chrono::milliseconds CloseBound = std::chrono::seconds(10);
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
    //: A size in megabytes (10^6 bytes), such as 64 MB.
    return QCoreApplication::translate("glim::MetadataCache", "%1 MB").arg(double(bytes) / 1e6, 0, 'g', 3);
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
    // Fixed once open() has made the object.
    QString path;
    QByteArray pathBytes;
    Options options;
    dev_t fileDevice = 0;
    ino_t fileInode = 0;

    // What both sides see. The look-ups' lock is taken before the state's, never after it.
    std::atomic<bool> broken = false;
    // The disk refused a write (full, or a limit reached): nothing more is written until the run
    // ends, when what the log held has gone into the database and its room is free again.
    std::atomic<bool> writesOff = false;
    mutable std::mutex stateMutex;
    // The files were removed (a log that could not be given back otherwise).
    bool removed = false;
    QString problem;

    // Look-ups, from whichever threads call them, one at a time.
    std::mutex readMutex;
    cache_impl::CacheConnection reader{cache_impl::StatementCount};

    // The writer thread's alone.
    cache_impl::CacheConnection writer{cache_impl::StatementCount};
    struct Pending {
        FileIdentity file;
        QByteArray signature;
        ReportKind kind;
        Lines lines;
        qint64 day; // when it was read
    };
    struct Seen {
        qint64 id;
        qint64 day;
    };
    std::vector<Pending> pending;
    std::vector<Seen> seenIds;
    std::vector<qint64> droppedIds; // entries whose checksum failed
    // Made last and closed first (see MetadataCache::~MetadataCache): its jobs use all the above.
    std::unique_ptr<CacheWriteQueue> queue;

    static SqliteStatement statement(cache_impl::CacheConnection& c, cache_impl::Statement which) {
        return c.statement(which, cache_impl::StatementSql[which]);
    }

    // Read on the caller's thread, at the call: the clock is the caller's.
    qint64 today() const {
        const qint64 now = options.now ? options.now() : QDateTime::currentSecsSinceEpoch();
        return now / cache_impl::SecondsPerDay;
    }

    void setProblem(const QString& text) {
        const std::lock_guard lock(stateMutex);
        problem = text;
    }

    void connect();
    void close();
    // Only the file this object opened is moved: another program may already have made a new one.
    void moveAside();
    bool isOurFile() const;
    static bool isDiskRefusal(const SqliteError& error);
    bool checkpoint(cache_impl::CacheConnection& c);
    // `said` is what befell the cache, with SQLite's message for %1 and the cache's path for %2.
    void fail(cache_impl::CacheConnection& c, const SqliteError& error, const QString& said);
    QString notRead() const;
    void noteDamagedShapes(cache_impl::CacheConnection& c);
    static qint64 signatureId(cache_impl::CacheConnection& c, const QByteArray& signature);

    // Hands work to the writer thread and waits for its answer: not for the window's thread.
    template <class Result> Result ask(std::function<Result()> work) {
        std::promise<Result> answer;
        std::future<Result> future = answer.get_future();
        queue->post([&answer, &work] { answer.set_value(work()); });
        queue->waitUntilDone();
        // A queue that is closing drops what it is given.
        if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return Result{};
        return future.get();
    }
    // What was handed to the writer before, buffered stores too, is in the database.
    void settle() {
        queue->post([this] { flush(); });
        queue->waitUntilDone();
    }

    // On the writer thread (MetadataCacheWriter.cpp).
    void keep(Pending p);
    void flush();
    void writePending();
    void writeEntry(SqliteStatement& putEntry, SqliteStatement& putBody, const Pending& p, qint64 sig,
                    const CacheShape& shape);
    void writeSeenAndDropped();
    void dropPending();
    bool leavesReserve() const;
    QByteArray folderBytes() const { return pathBytes.left(pathBytes.lastIndexOf('/')); }
    bool maintain(qint64 day);
    bool clear();
    void giveBackLog();
    void removeFiles(const QString& why);

    // On the caller's thread, under readMutex (MetadataCacheLookup.cpp).
    std::vector<qint64> find(const std::vector<QByteArray>& paths, const QByteArray& signature,
                             ReportKind kind);
    std::vector<std::optional<Lines>> fetch(const std::vector<FileIdentity>& files,
                                            const std::vector<qint64>& entries, const QByteArray& signature,
                                            ReportKind kind, const Prefilter& filter);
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
    /// Whether the entries' numbers lie close enough (hits sorted by number, not empty) for one
    /// walk along the tables to cost less than a search for each.
    static bool liesClose(const std::vector<FetchHit>& hits) {
        return quint64(hits.back().id - hits.front().id) < 4 * quint64(hits.size());
    }
    void walkAlong(const std::vector<FetchHit>& hits, const FetchVisit& visit);
    void seekEach(const std::vector<FetchHit>& hits, const FetchVisit& visit);
    // The shape of each entry whose key is the file's, in the order of `hits` (0 for the others):
    // key rows only (MetadataCacheTags.cpp).
    std::vector<qint64> shapesOf(const std::vector<FileIdentity>& files, const std::vector<FetchHit>& hits,
                                 qint64 sig, ReportKind kind);
    CachedTagCounts countTags(const std::vector<FileIdentity>& files, const QByteArray& signature,
                              ReportKind kind);
    static bool keyIsTheFiles(const SqliteStatement& key, const FileIdentity& file, qint64 sig,
                              ReportKind kind);
    bool bodyIsSound(const SqliteStatement& key, const SqliteStatement& body, const FileIdentity& file,
                     qint64 sig, ReportKind kind, std::vector<qint64>& dropped);
};

} // namespace glim
