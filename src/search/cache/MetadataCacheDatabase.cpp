// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataCacheDatabase.h"

#include "SqliteStatement.h"
#include "SqliteTransaction.h"

#include <QCoreApplication>
#include <QSet>
#include <sqlite3.h>

namespace glim::cache_database {

namespace {

// Bumped whenever the tables or the byte layout change; a cache of another version is emptied.
// 3: the report kind a column of its own, entry checksums, the application id.
constexpr int SchemaVersion = 3;

// AUTOINCREMENT: a shape's or signature's number never comes back with other content, even after
// clearing, so that a number another program holds stays true.
const char* const CreateTables =
    "CREATE TABLE signatures(id INTEGER PRIMARY KEY AUTOINCREMENT, bytes BLOB UNIQUE);"
    "CREATE TABLE shapes(id INTEGER PRIMARY KEY AUTOINCREMENT, tags_hash INTEGER, lines BLOB);"
    "CREATE INDEX shapes_by_tags ON shapes(tags_hash);"
    "CREATE TABLE entries(id INTEGER PRIMARY KEY, path BLOB, kind INTEGER, sig INTEGER, dev INTEGER,"
    " ino INTEGER, size INTEGER, mtime INTEGER, ctime INTEGER, seen INTEGER, shape INTEGER,"
    " UNIQUE(path, kind));"
    "CREATE TABLE bodies(id INTEGER PRIMARY KEY, raw BLOB, folded BLOB, checksum INTEGER);"
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER);"
    "PRAGMA application_id=1198288242;"
    "PRAGMA user_version=3;";
static_assert(ApplicationId == 1198288242);

// Every Glimmerine cache has had these tables (schema versions 1 to 3).
const QSet<QByteArray> OurTables = {"signatures", "shapes", "entries", "bodies", "meta"};

enum class State { Empty, Current, Rebuild, NotOurs };

State Classify(sqlite3* db) {
    QSet<QByteArray> tables;
    {
        SqliteStatement list(db, "SELECT name FROM sqlite_schema WHERE type='table'"
                                 " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
        while (list.step())
            tables.insert(list.bytes(0));
    }
    const qint64 application = SqliteInteger(db, "PRAGMA application_id");
    const qint64 version = SqliteInteger(db, "PRAGMA user_version");
    const bool empty = SqliteInteger(db, "SELECT count(*) FROM sqlite_schema") == 0;
    if (application == ApplicationId)
        return version == SchemaVersion && tables == OurTables ? State::Current : State::Rebuild;
    if (application == 0 && empty && version == 0)
        return State::Empty;
    if (application == 0 && (version == 1 || version == 2) && tables == OurTables)
        return State::Rebuild;
    return State::NotOurs;
}

void Prepare(sqlite3* db) {
    // No memory-mapped reads: a cache file cut short by another program would then end this
    // one with SIGBUS instead of an error the search can shrug off.
    SqliteExecute(db, "PRAGMA mmap_size=0");
    // A small page cache: a search passes through the tables once, and pages it keeps would only
    // be memory the program must first be given.
    SqliteExecute(db, "PRAGMA cache_size=-2048");

    // Nothing is written before the database is known to be ours.
    State state = State::Empty;
    {
        SqliteTransaction reading(db);
        state = Classify(db);
        reading.commit();
    }
    if (state == State::NotOurs)
        throw SqliteError{NotOurs, QCoreApplication::translate("glim::MetadataCache",
                                                               "not a metadata cache of Glimmerine")};
    if (state == State::Empty) {
        // Large pages: a search reads the tables from end to end, and each read is a system
        // call. Like auto_vacuum (free pages go back to the file system after pruning), this
        // takes on a new file only, before its first table.
        SqliteExecute(db, (QByteArray("PRAGMA page_size=") + QByteArray::number(PageSize)).constData());
        SqliteExecute(db, "PRAGMA auto_vacuum=INCREMENTAL");
    }
    if (state != State::Current) {
        SqliteTransaction making(db, SqliteTransaction::Mode::Immediate);
        // Another program may have got there first.
        state = Classify(db);
        if (state == State::NotOurs)
            throw SqliteError{NotOurs, QCoreApplication::translate("glim::MetadataCache",
                                                                   "not a metadata cache of Glimmerine")};
        if (state == State::Rebuild)
            SqliteExecute(db, "DROP TABLE IF EXISTS entries; DROP TABLE IF EXISTS bodies;"
                              "DROP TABLE IF EXISTS shapes; DROP TABLE IF EXISTS signatures;"
                              "DROP TABLE IF EXISTS meta;");
        if (state != State::Current)
            SqliteExecute(db, CreateTables);
        making.commit();
    }
    SqliteExecute(db, "PRAGMA journal_mode=WAL");
    // Losing the last batches to a power cut costs only speed; no need to wait for the disk.
    SqliteExecute(db, "PRAGMA synchronous=NORMAL");
}

} // namespace

sqlite3* OpenDatabase(const QByteArray& path, int busyTimeoutMs) {
    sqlite3* db = nullptr;
    // No lock of SQLite's own around each call: the cache serialises its calls itself. No
    // CREATE: the file was made, with its mode, beforehand.
    const int rc = sqlite3_open_v2(
        path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const SqliteError error{db ? sqlite3_extended_errcode(db) : rc,
                                QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
        sqlite3_close_v2(db);
        throw error;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    try {
        Prepare(db);
    } catch (const SqliteError&) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

bool Prune(sqlite3* db, qint64 day, int maxAgeDays, qint64 sizeLimitBytes) {
    SqliteTransaction pruning(db, SqliteTransaction::Mode::Immediate);
    if (SqliteInteger(db, "SELECT ifnull(max(value), -1) FROM meta WHERE key='maintained'") == day)
        return false;
    SqliteStatement old(db, "DELETE FROM bodies WHERE id IN (SELECT id FROM entries WHERE seen<?)");
    old.bind(1, day - maxAgeDays).run();
    SqliteStatement oldEntries(db, "DELETE FROM entries WHERE seen<?");
    oldEntries.bind(1, day - maxAgeDays).run();

    // What a row costs, roughly: its bytes, and the numbers and checksum beside them.
    const QByteArray rowBytes = "length(e.path) + length(b.raw) + ifnull(length(b.folded), 0) + 72";
    // A row's bytes understate what it costs in pages, and the file holds more than rows: each
    // row is charged its share of the whole, which frees a little too little, so go round again.
    for (int round = 0; round < 16; ++round) {
        const qint64 used =
            (SqliteInteger(db, "PRAGMA page_count") - SqliteInteger(db, "PRAGMA freelist_count")) *
            SqliteInteger(db, "PRAGMA page_size");
        const qint64 excess = used - sizeLimitBytes;
        if (excess <= 0)
            break;
        const qint64 rowsTotal = SqliteInteger(
            db, ("SELECT ifnull(sum(" + rowBytes + "), 0) FROM entries e JOIN bodies b ON b.id=e.id")
                    .constData());
        if (rowsTotal <= 0)
            break;
        const double share = double(used) / double(rowsTotal);
        std::vector<qint64> doomed;
        {
            const QByteArray sql = "SELECT e.id, " + rowBytes +
                                   " FROM entries e JOIN bodies b ON b.id=e.id ORDER BY e.seen, e.id";
            SqliteStatement oldest(db, sql.constData());
            double freed = 0;
            while (freed < double(excess) && oldest.step()) {
                doomed.push_back(oldest.integer(0));
                freed += double(oldest.integer(1)) * share;
            }
        }
        SqliteStatement dropEntry(db, "DELETE FROM entries WHERE id=?");
        SqliteStatement dropBody(db, "DELETE FROM bodies WHERE id=?");
        for (qint64 id : doomed) {
            dropEntry.bind(1, id).run();
            dropBody.bind(1, id).run();
        }
        SqliteExecute(db, "DELETE FROM shapes WHERE id NOT IN (SELECT shape FROM entries)");
    }
    SqliteExecute(db, "DELETE FROM shapes WHERE id NOT IN (SELECT shape FROM entries);"
                      "DELETE FROM signatures WHERE id NOT IN (SELECT sig FROM entries)");
    SqliteStatement mark(db, "INSERT OR REPLACE INTO meta(key, value) VALUES('maintained', ?)");
    mark.bind(1, day).run();
    pruning.commit();
    SqliteExecute(db, "PRAGMA incremental_vacuum");
    return true;
}

} // namespace glim::cache_database
