/*
 * Keeps a persistent SQLite store of metadata reports keyed by a file's path and a reader
 * signature, so that a later search can skip files whose stat key has not changed. A report is
 * stored as a shared shape (a tag sequence with reference values, chosen for many files alike)
 * plus a per-file body holding only the values that differ. store() queues reports and
 * writePending() commits them in batches, while lookup() runs find() to map paths to entry ids and
 * fetch() to check each entry's key and compose the lines a Prefilter lets through. Every public
 * call takes Impl::mutex; a SQLite error goes through fail(), which rolls back, records a problem
 * and, for a damaged file, moves it aside and stops using it for the rest of the run.
 */
#include "MetadataCache.h"

#include "MetadataCacheFormat.h"
#include "common/CaseFold.h"
#include "common/NativeText.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <string.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace glim {

using namespace cache_format;

namespace {

// Bumped whenever the tables or the byte layout change; an older cache is emptied, not read.
constexpr int SchemaVersion = 2;
// Stores are written in batches of this many files, so that no transaction holds the lock long.
constexpr size_t FlushBatch = 256;
// A file's tags seldom change, but its values may drift from the shape's: past this many shapes
// for one tag sequence, the closest one is taken whatever it costs.
constexpr int ShapesPerTags = 8;
// Below this many files find() asks for each path; above, it reads the key table in one pass.
constexpr size_t PointQueryLimit = 512;
// How long, in milliseconds, a write waits for another connection's lock, and also how long
// connectWaiting() keeps retrying a failed open.
constexpr int BusyTimeoutMs = 2000;
constexpr qint64 SecondsPerDay = 86400;

const char* const FileName = "metadata.sqlite";

// Carries a SQLite result code and message out of any failing call; the code decides in open() and
// fail() whether the file counts as damaged.
struct CacheError {
    int code;
    QString what;
};

// Only these two codes mark the file as damaged; busy, locked, I/O or full-disk errors record a
// problem but leave the file where it is.
bool IsDamage(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// Owns one prepared statement and turns every failure of prepare or step into a CacheError, so
// callers write straight-line code and let an outer try in Impl or MetadataCache catch it.
class Statement {
public:
    Statement(sqlite3* db, const QByteArray& sql) : m_db(db) {
        // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused, as the
        // statements in Impl::statements are for every slice of a search.
        const int rc = sqlite3_prepare_v3(db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &m_stmt, nullptr);
        if (rc != SQLITE_OK)
            throw CacheError{rc, QString::fromUtf8(sqlite3_errmsg(db))};
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, qint64 value) {
        sqlite3_bind_int64(m_stmt, i, value);
        return *this;
    }
    // The bytes must outlive the step: every caller binds data it holds until then.
    Statement& bind(int i, const QByteArray& bytes) {
        // A null array is bound as a zero-length blob, not as SQL NULL; SQLITE_STATIC means SQLite
        // keeps a pointer to the bytes rather than a copy of them.
        if (bytes.isNull())
            sqlite3_bind_zeroblob(m_stmt, i, 0);
        else
            sqlite3_bind_blob64(m_stmt, i, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
        return *this;
    }
    Statement& bindNull(int i) {
        sqlite3_bind_null(m_stmt, i);
        return *this;
    }

    /// True while there is a row.
    bool step() {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // The connection's error code is taken, falling back to the step's own return when it
        // reads OK; the statement is reset before throwing so that it holds no read open.
        const int code = sqlite3_errcode(m_db);
        const QString what = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        throw CacheError{code == SQLITE_OK ? rc : code, what};
    }
    // For statements whose row is not wanted: one step, then reset and unbind so the statement can
    // be bound and run again.
    void run() {
        step();
        reset();
    }
    // Clearing the bindings means a parameter left unbound on the next run is NULL rather than the
    // previous value.
    void reset() {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

    qint64 integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
    // A view on the row's bytes, valid until the next step or reset.
    QByteArray view(int column) const {
        const void* data = sqlite3_column_blob(m_stmt, column);
        return QByteArray::fromRawData(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column));
    }
    // A copy of the row's bytes, for data kept after the row is gone, such as a shape's stored
    // lines.
    QByteArray bytes(int column) const {
        const void* data = sqlite3_column_blob(m_stmt, column);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, column));
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// Runs one or more statements that return no rows; SQLite's allocated message is freed before
// throwing, and its generic text for the code stands in when there is none.
void Execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        CacheError error{sqlite3_errcode(db), QString::fromUtf8(message ? message : sqlite3_errstr(rc))};
        sqlite3_free(message);
        if (error.code == SQLITE_OK)
            error.code = rc;
        throw error;
    }
}

qint64 SingleInteger(sqlite3* db, const QByteArray& sql) {
    Statement s(db, sql);
    return s.step() ? s.integer(0) : 0;
}

// Creates each folder along `path` with owner-only permissions. Example: for "/home/u/c" the loop
// makes "/home", "/home/u" and then the whole path, skipping the leading slash because the search
// starts at index 1; EEXIST is passed over, and the final stat is needed since EEXIST also comes
// for an existing file.
bool MakeFolders(const QByteArray& path, QString* reason) {
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray prefix = slash < 0 ? path : path.left(slash);
        if (!prefix.isEmpty() && ::mkdir(prefix.constData(), 0700) != 0 && errno != EEXIST) {
            *reason = QStringLiteral("%1: %2").arg(displayEscaped(decodeBytes(prefix)),
                                                   QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (slash < 0)
            break;
    }
    struct stat st {};
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *reason = QStringLiteral("%1 is not a folder").arg(displayEscaped(decodeBytes(path)));
        return false;
    }
    return true;
}

// A reference report shared by many files: `lines` holds the tags with their reference values,
// `stored` the encoded form as saved in the shapes table, and `tagsHash` groups shapes with the
// same tag sequence.
struct Shape {
    qint64 id = 0;
    quint64 tagsHash = 0;
    Lines lines;
    QByteArray stored;
    std::vector<QString> folded; // made on the first case-ignoring lookup
};

// Byte search of a UTF-8 phrase in stored bytes: an empty needle matches anything, and a needle
// longer than the data never does.
bool Contains(const char* data, qsizetype size, const QByteArray& needle) {
    return needle.isEmpty() ||
           (size >= needle.size() && ::memmem(data, size_t(size), needle.constData(), size_t(needle.size())));
}

} // namespace

// Everything behind MetadataCache: the connection, the batch waiting to be written, the shapes
// read so far and the prepared statements; every method expects the caller to hold `mutex`.
struct MetadataCache::Impl {
    // A search looks files up on a thread of its own while the window's thread stores what the
    // readers read: one caller at a time.
    mutable std::mutex mutex;
    QString path;
    QByteArray pathBytes;
    Options options;
    sqlite3* db = nullptr;
    // Device and inode of the database file as this object opened it, so that moveAside() renames
    // only that file.
    dev_t fileDevice = 0;
    ino_t fileInode = 0;
    // Once set, every public call returns empty results or false without touching the database for
    // the rest of the run.
    bool broken = false;
    QString problem;

    // A report waiting for the next writePending(), held by value until the batch is written.
    struct Pending {
        FileIdentity file;
        QByteArray signature;
        Lines lines;
    };
    std::vector<Pending> pending;
    // Entries fetched whose seen day was older than today; the next write raises their day, which
    // keeps files still in use from being pruned by age.
    std::vector<qint64> seenIds;

    // Shapes decoded so far by id, the ids per tags hash, and the hashes whose shapes have all
    // been read, so that chooseShape() queries each hash once.
    QHash<qint64, std::shared_ptr<Shape>> shapes;
    QHash<quint64, QList<qint64>> shapesByTags;
    QSet<quint64> tagsLoaded;

    // Statements a search runs for every slice of its list, prepared once.
    enum Query { ShapeById, KeysRange, BodiesRange, KeyById, BodyById, QueryCount };
    // Each statement is prepared on first use; forgetStatements() finalizes them before the
    // connection closes, since sqlite3_close_v2 cannot free a connection that still has
    // statements.
    std::array<std::unique_ptr<Statement>, QueryCount> statements;

    // The `sql` is used only the first time a query is asked for; later calls return the statement
    // already prepared.
    Statement& prepared(Query query, const char* sql) {
        std::unique_ptr<Statement>& statement = statements[query];
        if (!statement)
            statement = std::make_unique<Statement>(db, sql);
        return *statement;
    }

    void forgetStatements() {
        for (std::unique_ptr<Statement>& statement : statements)
            statement.reset();
    }

    ~Impl() {
        forgetStatements();
        if (db)
            sqlite3_close_v2(db);
    }

    // Days since the epoch by integer division, with options.now replacing the clock when set.
    // Example: 172800 seconds gives day 2.
    qint64 today() const {
        const qint64 now = options.now ? options.now() : QDateTime::currentSecsSinceEpoch();
        return now / SecondsPerDay;
    }

    void connect() {
        // No lock of SQLite's own around each call: every use of the connection is under Impl::mutex.
        const int rc =
            sqlite3_open_v2(pathBytes.constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK)
            throw CacheError{rc, db ? QString::fromUtf8(sqlite3_errmsg(db))
                                    : QString::fromUtf8(sqlite3_errstr(rc))};
        sqlite3_busy_timeout(db, BusyTimeoutMs);
        // Large pages: a search reads the tables from end to end, and each read is a system call.
        // Like auto_vacuum (free pages go back to the file system after pruning), this takes on a
        // new file only, and must come first.
        Execute(db, "PRAGMA page_size=16384");
        Execute(db, "PRAGMA auto_vacuum=INCREMENTAL");
        // WAL lets a search read the file while another connection writes to it.
        Execute(db, "PRAGMA journal_mode=WAL");
        // Losing the last batches to a power cut costs only speed; no need to wait for the disk.
        Execute(db, "PRAGMA synchronous=NORMAL");
        // A small page cache: a search passes through the tables once, and pages it keeps would
        // only be memory the program must first be given.
        Execute(db, "PRAGMA cache_size=-2048");
        // No memory-mapped reads: a cache file cut short by another program would then end this
        // one with SIGBUS instead of an error the search can shrug off.
        Execute(db, "PRAGMA mmap_size=0");
        // Taking the write lock before reading the version keeps two programs from both finding an
        // old version and both recreating the tables.
        Execute(db, "BEGIN IMMEDIATE");
        try {
            const qint64 version = SingleInteger(db, "PRAGMA user_version");
            if (version != SchemaVersion) {
                Execute(db, "DROP TABLE IF EXISTS entries; DROP TABLE IF EXISTS bodies;"
                            "DROP TABLE IF EXISTS shapes; DROP TABLE IF EXISTS signatures;"
                            "DROP TABLE IF EXISTS meta;");
                // AUTOINCREMENT: a shape's or signature's number never comes back with other
                // content, even after clearing, so a number another program holds stays true.
                Execute(db,
                        "CREATE TABLE signatures(id INTEGER PRIMARY KEY AUTOINCREMENT, bytes BLOB UNIQUE);"
                        "CREATE TABLE shapes(id INTEGER PRIMARY KEY AUTOINCREMENT, tags_hash INTEGER,"
                        " lines BLOB);"
                        "CREATE INDEX shapes_by_tags ON shapes(tags_hash);"
                        "CREATE TABLE entries(id INTEGER PRIMARY KEY, path BLOB UNIQUE, sig INTEGER,"
                        " dev INTEGER, ino INTEGER, size INTEGER, mtime INTEGER, ctime INTEGER,"
                        " seen INTEGER, shape INTEGER);"
                        "CREATE TABLE bodies(id INTEGER PRIMARY KEY, raw BLOB, folded BLOB);"
                        "CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER);"
                        "PRAGMA user_version=2;");
            }
            Execute(db, "COMMIT");
        } catch (const CacheError&) {
            // Any failure while checking or creating the schema undoes the transaction before the
            // error is passed on.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        // The file's identity is recorded only after a successful setup; moveAside() compares
        // against it.
        struct stat st {};
        if (::stat(pathBytes.constData(), &st) == 0)
            fileDevice = st.st_dev, fileInode = st.st_ino;
    }

    // Two programs opening a new cache at once: one may find the file half made, with locks that
    // SQLite does not wait for here (only for those it knows will be freed). Try again, for as
    // long as a write would wait.
    void connectWaiting() {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            try {
                connect();
                return;
            } catch (const CacheError& error) {
                // Extended result codes keep the primary code in the low byte, so variants of
                // SQLITE_BUSY and SQLITE_LOCKED are retried as well.
                const int primary = error.code & 0xff;
                if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || waited.elapsed() >= BusyTimeoutMs)
                    throw;
                // Each attempt closes the connection and opens it anew, 10 ms apart, until
                // BusyTimeoutMs has passed.
                close();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }

    void close() {
        forgetStatements();
        if (db)
            sqlite3_close_v2(db);
        db = nullptr;
    }

    // Only the file this object opened is moved: another program may already have made a new one.
    void moveAside() {
        struct stat st {};
        if (::stat(pathBytes.constData(), &st) != 0 || st.st_dev != fileDevice || st.st_ino != fileInode)
            return;
        ::rename(pathBytes.constData(), (pathBytes + ".damaged").constData());
        // A journal left beside a new file would be played into it.
        ::unlink((pathBytes + "-wal").constData());
        ::unlink((pathBytes + "-shm").constData());
    }

    // Ends whatever was under way after a CacheError: resets every prepared statement, rolls back
    // an open transaction and sets `problem`; a damage code also marks the cache broken and moves
    // the file aside.
    void fail(const CacheError& error, const QString& doing) {
        // A walk left half-way would keep its read open, and with it the old state of the file.
        for (std::unique_ptr<Statement>& statement : statements) {
            if (statement)
                statement->reset();
        }
        // A zero from sqlite3_get_autocommit means a transaction is still open.
        if (db && !sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        problem = QStringLiteral("metadata cache %1: %2 (%3)").arg(doing, error.what, displayEscaped(path));
        if (IsDamage(error.code)) {
            broken = true;
            moveAside();
            problem += QStringLiteral("; it was moved aside and is not used in this run");
        }
    }

    // Decodes and remembers a shape; bytes that do not decode give null and nothing is remembered,
    // so the shape counts as absent.
    std::shared_ptr<Shape> loadShape(qint64 id, quint64 tagsHash, const QByteArray& stored) {
        std::optional<Lines> lines = DecodeShape(stored);
        if (!lines)
            return nullptr;
        auto shape = std::make_shared<Shape>();
        shape->id = id;
        shape->tagsHash = tagsHash;
        shape->lines = std::move(*lines);
        shape->stored = stored;
        shapes.insert(id, shape);
        return shape;
    }

    // From memory when read before, otherwise through the prepared ShapeById query; a missing row
    // or undecodable bytes give null.
    Shape* shapeById(Statement& query, qint64 id) {
        if (auto it = shapes.constFind(id); it != shapes.constEnd())
            return it->get();
        query.bind(1, id);
        std::shared_ptr<Shape> shape;
        if (query.step())
            shape = loadShape(id, quint64(query.integer(0)), query.bytes(1));
        query.reset();
        return shape.get();
    }

    // The shape to store `lines` against: the closest one with the same tags, or a new one.
    std::shared_ptr<Shape> chooseShape(const Lines& lines) {
        const quint64 hash = TagsHash(lines);
        // All shapes with this hash are read from the table once per hash, then chosen among in
        // memory.
        if (!tagsLoaded.contains(hash)) {
            Statement query(db, "SELECT id, lines FROM shapes WHERE tags_hash=?");
            query.bind(1, qint64(hash));
            while (query.step()) {
                const qint64 id = query.integer(0);
                // A lookup may have read it already.
                if (shapes.contains(id) || loadShape(id, hash, query.bytes(1)))
                    shapesByTags[hash].append(id);
            }
            tagsLoaded.insert(hash);
        }
        std::shared_ptr<Shape> best;
        int bestDifferences = 0;
        int sameTags = 0;
        for (qint64 id : shapesByTags.value(hash)) {
            const std::shared_ptr<Shape> shape = shapes.value(id);
            // Equal hashes may come from different tag sequences, so the tags are compared in
            // full.
            if (!shape || !SameTags(shape->lines, lines))
                continue;
            ++sameTags;
            const int differences = CountDifferences(shape->lines, lines);
            if (!best || differences < bestDifferences)
                best = shape, bestDifferences = differences;
        }
        // A shape is reused when at most half its lines differ, or when ShapesPerTags shapes
        // already share these tags. Example: with 40 lines, a shape with 20 differences is reused;
        // one with 21 only when eight same-tag shapes exist.
        if (best && (bestDifferences <= int(lines.size()) / 2 || sameTags >= ShapesPerTags))
            return best;

        // Otherwise the file's own lines become a new shape, whose id comes from the row just
        // inserted.
        auto shape = std::make_shared<Shape>();
        shape->tagsHash = hash;
        shape->lines = lines;
        shape->stored = EncodeShape(lines);
        Statement insert(db, "INSERT INTO shapes(tags_hash, lines) VALUES(?, ?)");
        insert.bind(1, qint64(hash)).bind(2, shape->stored).run();
        shape->id = sqlite3_last_insert_rowid(db);
        shapes.insert(shape->id, shape);
        shapesByTags[hash].append(shape->id);
        return shape;
    }

    // Shapes made inside a transaction that was rolled back have numbers that another program
    // may now take for other content: forget them all, they are read again when needed.
    void forgetShapes() {
        shapes.clear();
        shapesByTags.clear();
        tagsLoaded.clear();
    }

    // Writes the queued reports and seen days in one transaction: each signature is added once per
    // batch and its id remembered, and each report is saved against the shape chooseShape() picks,
    // with only its differing values in the body.
    void writePending() {
        // Nothing to write, or the file is no longer in use.
        if (broken || (pending.empty() && seenIds.empty()))
            return;
        const qint64 day = today();
        Execute(db, "BEGIN IMMEDIATE");
        Statement addSignature(db, "INSERT OR IGNORE INTO signatures(bytes) VALUES(?)");
        Statement findSignature(db, "SELECT id FROM signatures WHERE bytes=?");
        Statement keepShape(db, "INSERT OR IGNORE INTO shapes(id, tags_hash, lines) VALUES(?, ?, ?)");
        // A path already stored keeps its row and id, so the body below replaces the old one under
        // the same id; RETURNING yields the id on insert and on update alike.
        Statement upsert(db, "INSERT INTO entries(path, sig, dev, ino, size, mtime, ctime, seen, shape)"
                             " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(path) DO UPDATE SET"
                             " sig=excluded.sig, dev=excluded.dev, ino=excluded.ino, size=excluded.size,"
                             " mtime=excluded.mtime, ctime=excluded.ctime, seen=excluded.seen,"
                             " shape=excluded.shape RETURNING id");
        Statement putBody(db, "INSERT OR REPLACE INTO bodies(id, raw, folded) VALUES(?, ?, ?)");
        QHash<QByteArray, qint64> signatureIds;
        QSet<qint64> shapesKept;
        for (const Pending& p : pending) {
            auto sig = signatureIds.find(p.signature);
            if (sig == signatureIds.end()) {
                addSignature.bind(1, p.signature).run();
                findSignature.bind(1, p.signature);
                const qint64 id = findSignature.step() ? findSignature.integer(0) : 0;
                findSignature.reset();
                sig = signatureIds.insert(p.signature, id);
            }
            const std::shared_ptr<Shape> shape = chooseShape(p.lines);
            // Pruning by another program may have dropped a shape this one still holds.
            if (!shapesKept.contains(shape->id)) {
                keepShape.bind(1, shape->id).bind(2, qint64(shape->tagsHash)).bind(3, shape->stored).run();
                shapesKept.insert(shape->id);
            }
            const Body body = EncodeBody(shape->lines, p.lines);
            const FileIdentity& f = p.file;
            upsert.bind(1, f.pathBytes).bind(2, *sig).bind(3, qint64(f.device)).bind(4, qint64(f.inode));
            upsert.bind(5, f.size).bind(6, f.mtimeNs).bind(7, f.ctimeNs).bind(8, day).bind(9, shape->id);
            upsert.step();
            const qint64 id = upsert.integer(0);
            upsert.reset();
            putBody.bind(1, id).bind(2, body.raw);
            // An empty folded form is stored as NULL; maintain() counts it as zero bytes through
            // ifnull.
            if (body.folded.isEmpty())
                putBody.bindNull(3);
            else
                putBody.bind(3, body.folded);
            putBody.run();
        }
        // The seen<? condition only ever raises a day, never lowers a later one.
        Statement seen(db, "UPDATE entries SET seen=? WHERE id=? AND seen<?");
        for (qint64 id : seenIds)
            seen.bind(1, day).bind(2, id).bind(3, day).run();
        Execute(db, "COMMIT");
        // The queues are cleared only after the commit; when anything before it throws, flush()
        // clears them instead.
        pending.clear();
        seenIds.clear();
    }

    // On failure the batch and the seen days are dropped, not retried, and the shapes in memory
    // are forgotten before fail() records the problem.
    void flush() {
        try {
            writePending();
        } catch (const CacheError& error) {
            pending.clear();
            seenIds.clear();
            forgetShapes();
            fail(error, QStringLiteral("not written"));
        }
    }

    using Answer = std::optional<Lines>;

    // A file's place in the caller's list paired with its entry id, so that hits can be sorted by
    // id while answers still land in the caller's order.
    struct Hit {
        size_t index;
        qint64 id;
    };

    // State for one fetch(): the filter, its phrase as UTF-8 bytes, the candidates per shape
    // worked out once for all files that share it, and two body-entry vectors reused from file to
    // file.
    struct Search {
        const Prefilter& filter;
        QByteArray needle;                          // the phrase in UTF-8, for looking through stored bytes
        QHash<qint64, std::vector<int>> candidates; // per shape, the reference values that may match
        std::vector<BodyEntry> raw, folded;
    };

    // Indices of a shape's reference values that contain the phrase, compared folded when case is
    // ignored; an empty phrase makes every index a candidate, since every string contains it.
    const std::vector<int>& candidatesOf(Search& search, Shape& shape) {
        auto it = search.candidates.find(shape.id);
        if (it != search.candidates.end())
            return *it;
        std::vector<int> c;
        const Prefilter& filter = search.filter;
        const int count = int(shape.lines.size());
        // The folded values are made once per shape and kept in it across searches.
        if (filter.ignoreCase && !filter.text.isEmpty() && shape.folded.empty()) {
            shape.folded.reserve(size_t(count));
            for (const MetadataLine& line : shape.lines)
                shape.folded.push_back(FoldCase(line.value));
        }
        for (int i = 0; i < count; ++i) {
            const QString& value = filter.ignoreCase && !filter.text.isEmpty() ? shape.folded[size_t(i)]
                                                                               : shape.lines[size_t(i)].value;
            if (value.contains(filter.text))
                c.push_back(i);
        }
        return *search.candidates.insert(shape.id, std::move(c));
    }

    // Whether one of the file's own values may contain the phrase: wide text is converted and
    // searched as a string, other text is searched as bytes, in its folded form when one was
    // stored and case is ignored.
    bool entryMayMatch(const Search& search, const StoredText& value, const StoredText* folded) const {
        const Prefilter& filter = search.filter;
        if (filter.text.isEmpty())
            return true;
        if (value.wide) {
            const QString text = value.toString();
            return (filter.ignoreCase ? FoldCase(text) : text).contains(filter.text);
        }
        const StoredText& compared = folded ? *folded : value;
        if (compared.wide)
            return compared.toString().contains(filter.text);
        return Contains(compared.data, compared.size, search.needle);
    }

    // The file's lines that may match: the shape's candidates it does not override, and those
    // of its own values that may match, merged in the report's order.
    Answer compose(Search& search, Shape& shape, const QByteArray& raw, const QByteArray& folded) {
        const int count = int(shape.lines.size());
        const Prefilter& filter = search.filter;
        const std::vector<int>& shared = candidatesOf(search, shape);
        // Most files hold the phrase in none of their own values: one pass over the bytes says so.
        const bool wide = HoldsWideText(raw);
        const bool anyOwn = filter.text.isEmpty() || Contains(raw.constData(), raw.size(), search.needle) ||
                            (filter.ignoreCase && Contains(folded.constData(), folded.size(), search.needle));
        // No own value holds the phrase, none is wide and no shared value matches: the file has no
        // line that may match, and the body is not decoded at all.
        if (!anyOwn && !wide && shared.empty())
            return Lines();
        // A body that does not decode gives nullopt, the same answer as a file not in the cache.
        if (!ReadBody(raw, true, count, search.raw) || !ReadBody(folded, false, count, search.folded))
            return std::nullopt;

        Lines lines;
        lines.reserve(shared.size() + (anyOwn ? 4 : 0));
        size_t s = 0, f = 0;
        auto takeShared = [&](int upTo) {
            for (; s < shared.size() && shared[s] < upTo; ++s)
                lines.push_back(shape.lines[size_t(shared[s])]);
        };
        for (const BodyEntry& own : search.raw) {
            takeShared(own.index);
            if (s < shared.size() && shared[s] == own.index)
                ++s;
            while (f < search.folded.size() && search.folded[f].index < own.index)
                ++f;
            const StoredText* foldedText = nullptr;
            if (filter.ignoreCase && f < search.folded.size() && search.folded[f].index == own.index)
                foldedText = &search.folded[f].value;
            if ((anyOwn || wide) && entryMayMatch(search, own.value, foldedText))
                lines.push_back({shape.lines[size_t(own.index)].tag, own.value.toString()});
        }
        // Shared candidates after the last own entry.
        takeShared(count);
        return lines;
    }

    qint64 signatureId(const QByteArray& signature) {
        Statement findSignature(db, "SELECT id FROM signatures WHERE bytes=?");
        findSignature.bind(1, signature);
        return findSignature.step() ? findSignature.integer(0) : 0;
    }

    // The key columns come first in every query that reads entries: id, sig, dev, ino, size,
    // mtime, ctime, seen, shape.
    static bool keyMatches(const Statement& row, qint64 sig, const FileIdentity& f) {
        return row.integer(1) == sig && quint64(row.integer(2)) == f.device &&
               quint64(row.integer(3)) == f.inode && row.integer(4) == f.size &&
               row.integer(5) == f.mtimeNs && row.integer(6) == f.ctimeNs;
    }

    // Maps each path to its entry id, or 0 where there is no entry or it was stored under another
    // signature; only path and signature are checked here, the rest of the key in fetch().
    std::vector<qint64> find(const std::vector<QByteArray>& paths, const QByteArray& signature) {
        std::vector<qint64> entries(paths.size(), 0);
        Execute(db, "BEGIN");
        const qint64 sig = signatureId(signature);
        // Example: 300 paths are looked up one by one through the path index; 5000 paths go
        // through the single scan below.
        if (sig != 0 && paths.size() <= PointQueryLimit) {
            Statement query(db, "SELECT id, sig FROM entries WHERE path=?");
            for (size_t i = 0; i < paths.size(); ++i) {
                query.bind(1, paths[i]);
                if (query.step() && query.integer(1) == sig)
                    entries[i] = query.integer(0);
                query.reset();
            }
        } else if (sig != 0) {
            // One pass over the key table beats a search of its index for each of many files.
            // The same file may stand in the list more than once: chain its places.
            QHash<QByteArray, size_t> firstPlace;
            firstPlace.reserve(qsizetype(paths.size()));
            std::vector<size_t> nextPlace(paths.size(), SIZE_MAX);
            // Built from the end, so firstPlace holds each path's earliest index and nextPlace
            // chains to its later ones. Example: paths a, b, a give a→0, b→1 and nextPlace[0] = 2.
            for (size_t i = paths.size(); i-- > 0;) {
                auto it = firstPlace.find(paths[i]);
                if (it == firstPlace.end()) {
                    firstPlace.insert(paths[i], i);
                } else {
                    nextPlace[i] = *it;
                    *it = i;
                }
            }
            Statement scan(db, "SELECT id, sig, path FROM entries");
            while (scan.step()) {
                if (scan.integer(1) != sig)
                    continue;
                // The view is used only for this hash lookup, before the next step invalidates it.
                const auto it = firstPlace.constFind(scan.view(2));
                if (it == firstPlace.constEnd())
                    continue;
                for (size_t i = *it; i != SIZE_MAX; i = nextPlace[i])
                    entries[i] = scan.integer(0);
            }
        }
        Execute(db, "COMMIT");
        return entries;
    }

    // For each file with a nonzero entry, checks the stored key against its identity and composes
    // its lines; every other file keeps an empty answer. Hits are sorted by id so rows are read in
    // storage order.
    std::vector<Answer> fetch(const std::vector<FileIdentity>& files, const std::vector<qint64>& entries,
                              const QByteArray& signature, const Prefilter& filter) {
        std::vector<Answer> answers(files.size());
        std::vector<Hit> hits;
        for (size_t i = 0; i < files.size() && i < entries.size(); ++i) {
            if (entries[i] != 0)
                hits.push_back({i, entries[i]});
        }
        if (hits.empty())
            return answers;
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.id < b.id; });
        Execute(db, "BEGIN");
        // An unknown signature means no entry can match, whatever find() returned.
        const qint64 sig = signatureId(signature);
        if (sig == 0) {
            Execute(db, "COMMIT");
            return answers;
        }
        const qint64 day = today();
        Search search{filter, filter.text.toUtf8(), {}, {}, {}};
        Statement& shapeQuery = prepared(ShapeById, "SELECT tags_hash, lines FROM shapes WHERE id=?");
        // Another program may have replaced an entry since find(): its key is checked again.
        auto answer = [&](const Hit& hit, const Statement& key, const Statement& body) {
            if (!keyMatches(key, sig, files[hit.index]))
                return;
            if (key.integer(7) < day)
                seenIds.push_back(key.integer(0));
            if (Shape* shape = shapeById(shapeQuery, key.integer(8)))
                answers[hit.index] = compose(search, *shape, body.view(1), body.view(2));
        };
        const qint64 first = hits.front().id, last = hits.back().id;
        // Files stored together lie together: when the numbers are close, one walk along each
        // table, side by side, reads them in order instead of a search for each.
        if (quint64(last - first) < 4 * quint64(hits.size())) {
            Statement& keys = prepared(KeysRange, "SELECT id, sig, dev, ino, size, mtime, ctime, seen, shape"
                                                  " FROM entries WHERE id BETWEEN ? AND ? ORDER BY id");
            Statement& bodies = prepared(
                BodiesRange, "SELECT id, raw, folded FROM bodies WHERE id BETWEEN ? AND ? ORDER BY id");
            keys.bind(1, first).bind(2, last);
            bodies.bind(1, first).bind(2, last);
            bool bodyRow = bodies.step();
            size_t h = 0;
            // Rows of hits whose ids have no row any more are passed over by advancing h; the
            // bodies walk is moved forward to the same id, and several hits may share one id when
            // a file stands in the list more than once.
            while (h < hits.size() && keys.step()) {
                const qint64 id = keys.integer(0);
                for (; h < hits.size() && hits[h].id < id; ++h) {
                }
                if (h == hits.size() || hits[h].id != id)
                    continue;
                while (bodyRow && bodies.integer(0) < id)
                    bodyRow = bodies.step();
                for (; h < hits.size() && hits[h].id == id; ++h) {
                    if (bodyRow && bodies.integer(0) == id)
                        answer(hits[h], keys, bodies);
                }
            }
            // Resetting ends both reads before the commit and leaves the statements ready for the
            // next slice.
            keys.reset();
            bodies.reset();
        } else {
            Statement& key = prepared(KeyById, "SELECT id, sig, dev, ino, size, mtime, ctime, seen, shape"
                                               " FROM entries WHERE id=?");
            Statement& body = prepared(BodyById, "SELECT id, raw, folded FROM bodies WHERE id=?");
            for (const Hit& hit : hits) {
                key.bind(1, hit.id);
                body.bind(1, hit.id);
                // An entry without a body row gives no answer.
                if (key.step() && body.step())
                    answer(hit, key, body);
                key.reset();
                body.reset();
            }
        }
        Execute(db, "COMMIT");
        return answers;
    }

    // Pages in use times the page size; pages on the free list are not counted.
    qint64 usedBytes() {
        return (SingleInteger(db, "PRAGMA page_count") - SingleInteger(db, "PRAGMA freelist_count")) *
               SingleInteger(db, "PRAGMA page_size");
    }

    // Once a day, as recorded in meta: drops entries not seen for maxAgeDays, then the least
    // recently seen entries until the used pages fit sizeLimitBytes, then unused shapes and
    // signatures; returns false when already done today.
    bool maintain() {
        const qint64 day = today();
        Execute(db, "BEGIN IMMEDIATE");
        if (SingleInteger(db, "SELECT ifnull(max(value), -1) FROM meta WHERE key='maintained'") == day) {
            Execute(db, "COMMIT");
            return false;
        }
        // Bodies go first, since the entries' seen days decide which bodies are old.
        Statement old(db, "DELETE FROM bodies WHERE id IN (SELECT id FROM entries WHERE seen<?)");
        old.bind(1, day - options.maxAgeDays).run();
        Statement oldEntries(db, "DELETE FROM entries WHERE seen<?");
        oldEntries.bind(1, day - options.maxAgeDays).run();

        // A row's bytes understate what it costs in pages, and the file holds more than rows: each
        // row is charged its share of the whole, which frees a little too little, so go round again.
        for (int round = 0; round < 16; ++round) {
            const qint64 used = usedBytes();
            const qint64 excess = used - options.sizeLimitBytes;
            if (excess <= 0)
                break;
            const char* const rowBytes = "length(e.path) + length(b.raw) + ifnull(length(b.folded), 0) + 64";
            const qint64 rowsTotal = SingleInteger(db, QByteArray("SELECT ifnull(sum(") + rowBytes +
                                                           "), 0) FROM entries e JOIN bodies b ON b.id=e.id");
            if (rowsTotal <= 0)
                break;
            // Bytes of file per byte of row. Example: 30 MB used and rows summing 20 MB give 1.5,
            // so for 6 MB of excess the oldest rows are taken until their sizes total 4 MB.
            const double share = double(used) / double(rowsTotal);
            std::vector<qint64> doomed;
            {
                Statement oldest(db, QByteArray("SELECT e.id, ") + rowBytes +
                                         " FROM entries e JOIN bodies b ON b.id=e.id ORDER BY e.seen, e.id");
                double freed = 0;
                while (freed < double(excess) && oldest.step()) {
                    doomed.push_back(oldest.integer(0));
                    freed += double(oldest.integer(1)) * share;
                }
            }
            Statement dropEntry(db, "DELETE FROM entries WHERE id=?");
            Statement dropBody(db, "DELETE FROM bodies WHERE id=?");
            for (qint64 id : doomed) {
                dropEntry.bind(1, id).run();
                dropBody.bind(1, id).run();
            }
            // Shapes left without entries are dropped each round, so the next round's measure
            // counts their pages as free.
            Execute(db, "DELETE FROM shapes WHERE id NOT IN (SELECT shape FROM entries)");
        }
        Execute(db, "DELETE FROM shapes WHERE id NOT IN (SELECT shape FROM entries);"
                    "DELETE FROM signatures WHERE id NOT IN (SELECT sig FROM entries)");
        Statement mark(db, "INSERT OR REPLACE INTO meta(key, value) VALUES('maintained', ?)");
        mark.bind(1, day).run();
        Execute(db, "COMMIT");
        // With auto_vacuum set to INCREMENTAL, this gives the free pages back to the file system;
        // it runs after the commit, outside the transaction.
        Execute(db, "PRAGMA incremental_vacuum");
        return true;
    }
};

namespace {

// Empty when the current folder cannot be read, for example when its path is longer than PATH_MAX.
QByteArray CurrentFolder() {
    char here[PATH_MAX];
    return ::getcwd(here, sizeof here) ? QByteArray(here) : QByteArray();
}

// Only regular files get an identity; times become nanoseconds. Example: 12 seconds and 5
// nanoseconds give 12000000005.
std::optional<FileIdentity> IdentityFromStat(const QByteArray& pathBytes, const struct stat& st) {
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    FileIdentity id;
    id.pathBytes = pathBytes;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return id;
}

// A relative path is joined to the current folder as it stands, without resolving "." or ".."; an
// empty result means the folder was unknown.
QByteArray AbsoluteBytes(const QString& path, const QByteArray& here) {
    QByteArray bytes = encodeBytes(path);
    if (!bytes.startsWith('/'))
        return here.isEmpty() ? QByteArray() : here + '/' + bytes;
    return bytes;
}

} // namespace

// stat follows symbolic links, so a link is identified by the file it points to, under the link's
// own path.
std::optional<FileIdentity> IdentifyFile(const QString& path) {
    QByteArray bytes = encodeBytes(path);
    if (!bytes.startsWith('/')) {
        const QByteArray here = CurrentFolder();
        if (here.isEmpty())
            return std::nullopt;
        bytes = here + '/' + bytes;
    }
    struct stat st {};
    if (::stat(bytes.constData(), &st) != 0)
        return std::nullopt;
    return IdentityFromStat(std::move(bytes), st);
}

std::vector<QByteArray> AbsolutePathBytes(const QStringList& paths) {
    const QByteArray here = CurrentFolder();
    std::vector<QByteArray> out;
    out.reserve(size_t(paths.size()));
    for (const QString& path : paths)
        out.push_back(AbsoluteBytes(path, here));
    return out;
}

// Fills out[i - begin] for paths[begin, end); an entry stays empty for a path with no slash or
// ending in one, a failed stat, a file that is not regular, or any path after cancellation.
std::vector<std::optional<FileIdentity>> IdentifyAbsolute(const std::vector<QByteArray>& paths, size_t begin,
                                                          size_t end, const std::atomic<bool>* cancelled) {
    std::vector<std::optional<FileIdentity>> out(end - begin);
    // Each file is stat'ed from an open handle on its folder, kept while the folder repeats.
    QByteArray folder;
    int folderFd = -1;
    for (size_t i = begin; i < end && !(cancelled && cancelled->load(std::memory_order_relaxed)); ++i) {
        const QByteArray& bytes = paths[i];
        const qsizetype slash = bytes.lastIndexOf('/');
        if (slash < 0 || slash + 1 == bytes.size())
            continue;
        // The folder handle is reopened only when the folder changes, so a list grouped by folder
        // opens each folder once.
        if (folderFd < 0 || QByteArrayView(bytes.constData(), slash) != QByteArrayView(folder)) {
            if (folderFd >= 0)
                ::close(folderFd);
            folder = bytes.left(slash);
            // A file directly under the root has its slash at 0, which leaves an empty folder
            // name, so "/" is opened instead.
            folderFd = ::open(slash == 0 ? "/" : folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        }
        struct stat st {};
        // Without a folder handle, the full path is stat'ed instead.
        const int rc = folderFd >= 0 ? ::fstatat(folderFd, bytes.constData() + slash + 1, &st, 0)
                                     : ::stat(bytes.constData(), &st);
        if (rc == 0)
            out[i - begin] = IdentityFromStat(bytes, st);
    }
    if (folderFd >= 0)
        ::close(folderFd);
    return out;
}

std::vector<std::optional<FileIdentity>> IdentifyFiles(const QStringList& paths) {
    return IdentifyAbsolute(AbsolutePathBytes(paths), 0, size_t(paths.size()));
}

// XDG_CACHE_HOME is used only when it holds an absolute path; otherwise the folder goes under
// ~/.cache.
QString MetadataCache::defaultFolder() {
    const QString xdg = decodeBytes(qgetenv("XDG_CACHE_HOME"));
    if (xdg.startsWith(u'/'))
        return xdg + QStringLiteral("/glimmerine");
    return decodeBytes(QFile::encodeName(QDir::homePath())) + QStringLiteral("/.cache/glimmerine");
}

// A damaged file is moved aside on the first attempt and a new one made on the second, which
// returns a cache but still reports the damage as its problem; any other failure, or damage twice,
// returns null with `problem` set.
std::unique_ptr<MetadataCache> MetadataCache::open(const QString& folder, QString* problem, Options options) {
    QString reason;
    auto impl = std::make_unique<Impl>();
    impl->options = std::move(options);
    const QByteArray folderBytes = encodeBytes(folder);
    if (folder.isEmpty()) {
        reason = QStringLiteral("no folder for it");
    } else if (MakeFolders(folderBytes, &reason)) {
        impl->pathBytes = folderBytes + '/' + FileName;
        impl->path = decodeBytes(impl->pathBytes);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                impl->connectWaiting();
                if (attempt > 0) {
                    impl->problem = reason;
                    if (problem)
                        *problem = reason;
                }
                return std::unique_ptr<MetadataCache>(new MetadataCache(std::move(impl)));
            } catch (const CacheError& error) {
                reason =
                    QStringLiteral("metadata cache: %1 (%2)").arg(error.what, displayEscaped(impl->path));
                const bool damaged = IsDamage(error.code);
                if (damaged && attempt == 0) {
                    // The identity is taken here because connect() records it only after success,
                    // and moveAside() renames nothing without it.
                    struct stat st {};
                    if (::stat(impl->pathBytes.constData(), &st) == 0)
                        impl->fileDevice = st.st_dev, impl->fileInode = st.st_ino;
                    impl->close();
                    impl->moveAside();
                    reason += QStringLiteral("; it was damaged, moved aside and made anew");
                    continue;
                }
                impl->close();
                break;
            }
        }
        if (problem)
            *problem = reason;
        return nullptr;
    }
    // Reasons from MakeFolders or the empty folder get the "not used" prefix; those from SQLite
    // already carry their own.
    if (problem)
        *problem = reason.startsWith(QStringLiteral("metadata cache"))
                       ? reason
                       : QStringLiteral("metadata cache not used: %1").arg(reason);
    return nullptr;
}

MetadataCache::MetadataCache(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

// Reports still queued are written before the cache goes.
MetadataCache::~MetadataCache() {
    d->flush();
}

// find() and fetch() each take the lock on their own, so another thread's store may come between
// them; fetch() checks each key again for that reason.
std::vector<std::optional<MetadataCache::Lines>> MetadataCache::lookup(const std::vector<FileIdentity>& files,
                                                                       const QByteArray& signature,
                                                                       const Prefilter& filter) {
    std::vector<QByteArray> paths;
    paths.reserve(files.size());
    for (const FileIdentity& file : files)
        paths.push_back(file.pathBytes);
    return fetch(files, find(paths, signature), signature, filter);
}

std::vector<qint64> MetadataCache::find(const std::vector<QByteArray>& paths, const QByteArray& signature,
                                        const std::atomic<bool>* cancelled) {
    const std::lock_guard lock(d->mutex);
    // Queued stores are written first, so a lookup sees the files stored just before it.
    if (!d->pending.empty())
        d->flush();
    if (d->broken)
        return std::vector<qint64>(paths.size(), 0);
    // SQLite calls the handler about every 1000 virtual machine steps, and a nonzero return ends
    // the query with SQLITE_INTERRUPT.
    if (cancelled) {
        sqlite3_progress_handler(
            d->db, 1000, [](void* flag) { return int(static_cast<const std::atomic<bool>*>(flag)->load()); },
            const_cast<std::atomic<bool>*>(cancelled));
    }
    std::vector<qint64> entries;
    try {
        entries = d->find(paths, signature);
    } catch (const CacheError& error) {
        // Given up on the caller's word, the cache is as good as it was.
        if (error.code == SQLITE_INTERRUPT) {
            if (!sqlite3_get_autocommit(d->db))
                sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            d->fail(error, QStringLiteral("not read"));
        }
        entries.assign(paths.size(), 0);
    }
    // The handler is removed so that it does not outlive the caller's flag.
    if (cancelled)
        sqlite3_progress_handler(d->db, 0, nullptr, nullptr);
    return entries;
}

std::vector<std::optional<MetadataCache::Lines>> MetadataCache::fetch(const std::vector<FileIdentity>& files,
                                                                      const std::vector<qint64>& entries,
                                                                      const QByteArray& signature,
                                                                      const Prefilter& filter) {
    const std::lock_guard lock(d->mutex);
    if (d->broken)
        return std::vector<std::optional<Lines>>(files.size());
    try {
        return d->fetch(files, entries, signature, filter);
    } catch (const CacheError& error) {
        // Seen days gathered before the failure are dropped along with the read.
        d->seenIds.clear();
        d->fail(error, QStringLiteral("not read"));
        return std::vector<std::optional<Lines>>(files.size());
    }
}

// Queued rather than written: a batch goes to the file at FlushBatch reports, or at flush(),
// find(), maintain() or destruction.
void MetadataCache::store(const FileIdentity& file, const QByteArray& signature, const Lines& lines) {
    const std::lock_guard lock(d->mutex);
    if (d->broken)
        return;
    d->pending.push_back({file, signature, lines});
    if (d->pending.size() >= FlushBatch)
        d->flush();
}

void MetadataCache::flush() {
    const std::lock_guard lock(d->mutex);
    d->flush();
}

bool MetadataCache::clear() {
    const std::lock_guard lock(d->mutex);
    d->pending.clear();
    d->seenIds.clear();
    d->forgetShapes();
    if (d->broken)
        return false;
    try {
        // One batch of statements in one write transaction; the shapes in memory were forgotten
        // above, since their ids no longer exist in the file.
        Execute(d->db, "BEGIN IMMEDIATE; DELETE FROM entries; DELETE FROM bodies; DELETE FROM shapes;"
                       "DELETE FROM signatures; COMMIT");
        Execute(d->db, "PRAGMA incremental_vacuum");
        return true;
    } catch (const CacheError& error) {
        d->fail(error, QStringLiteral("not cleared"));
        return false;
    }
}

bool MetadataCache::maintain() {
    const std::lock_guard lock(d->mutex);
    // Queued reports are written before pruning, so they are measured and aged like the rest.
    d->flush();
    if (d->broken)
        return false;
    try {
        return d->maintain();
    } catch (const CacheError& error) {
        d->fail(error, QStringLiteral("not pruned"));
        return false;
    }
}

QString MetadataCache::problem() const {
    const std::lock_guard lock(d->mutex);
    return d->problem;
}

// Set once in open() and never changed, so it is read without the lock.
QString MetadataCache::filePath() const {
    return d->path;
}

} // namespace glim
