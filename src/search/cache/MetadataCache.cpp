// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataCacheImpl.h"

#include <QDir>
#include <QFile>

namespace glim {

using namespace cache_impl;
using namespace cache_format;

namespace {

const char* const FileName = "metadata.sqlite";

} // namespace

// Two programs opening a new cache at once: one may find the file half made, with locks that
// SQLite does not wait for here (only for those it knows will be freed). Try again, for as long
// as a write would wait. The writer's connection comes first: it is the one that may make the
// tables.
void MetadataCache::Impl::connect() {
    for (CacheConnection* c : {&writer, &reader}) {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            try {
                c->db = cache_database::OpenDatabase(pathBytes, BusyTimeoutMs);
                break;
            } catch (const SqliteError& error) {
                if ((error.primary() != SQLITE_BUSY && error.primary() != SQLITE_LOCKED) ||
                    waited.elapsed() >= BusyTimeoutMs)
                    throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    struct stat st {};
    if (::lstat(pathBytes.constData(), &st) == 0)
        fileDevice = st.st_dev, fileInode = st.st_ino;
}

void MetadataCache::Impl::close() {
    writer.close();
    reader.close();
}

bool MetadataCache::Impl::isOurFile() const {
    struct stat st {};
    return ::lstat(pathBytes.constData(), &st) == 0 && st.st_dev == fileDevice && st.st_ino == fileInode;
}

void MetadataCache::Impl::moveAside() {
    if (isOurFile())
        cache_files::MoveAside(pathBytes);
}

// The disk would not take a write: full, over a quota or a file size limit. SQLite names a full
// disk only when the system said so at the write itself; a refused write, a journal that cannot
// grow or be cut come in as plain I/O errors, the system's reason often lost.
bool MetadataCache::Impl::isDiskRefusal(const SqliteError& error) {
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
// connection reading, the log stays for that one to hand back. True unless the disk refused the
// database the room to take the log in.
bool MetadataCache::Impl::checkpoint(CacheConnection& c) {
    if (!c.db)
        return true;
    sqlite3_busy_timeout(c.db, 0);
    const int rc = sqlite3_wal_checkpoint_v2(c.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    const SqliteError error{sqlite3_extended_errcode(c.db), QString::fromUtf8(sqlite3_errmsg(c.db)),
                            sqlite3_system_errno(c.db)};
    sqlite3_busy_timeout(c.db, BusyTimeoutMs);
    return rc == SQLITE_OK || !isDiskRefusal(error);
}

void MetadataCache::Impl::fail(CacheConnection& c, const SqliteError& error, const QString& said) {
    QString text = said.arg(error.what, displayEscaped(path));
    if (IsDamage(error.code)) {
        broken = true;
        moveAside();
        //: %1 says what went wrong with the metadata cache; "it" is the cache.
        text = QCoreApplication::translate("glim::MetadataCache",
                                           "%1; it was moved aside and is not used in this run")
                   .arg(text);
    } else if (isDiskRefusal(error)) {
        // Every further batch would fail the same way, and grow the log while it tried. The
        // writer drops what it holds when it next looks.
        writesOff = true;
        //: %1 says what went wrong with the metadata cache.
        text = QCoreApplication::translate("glim::MetadataCache", "%1; nothing more is written in this run")
                   .arg(text);
        checkpoint(c);
    }
    setProblem(text);
}

QString MetadataCache::Impl::notRead() const {
    //: %1 is SQLite's own message, %2 the cache's path.
    return QCoreApplication::translate("glim::MetadataCache", "metadata cache not read: %1 (%2)");
}

// Said in our words, once for what one call met: the files whose entries rest on it are read
// again, and stored with a shape made anew.
void MetadataCache::Impl::noteDamagedShapes(CacheConnection& c) {
    if (c.shapes.takeDamage())
        //: %1 is the cache's path.
        setProblem(
            QCoreApplication::translate("glim::MetadataCache",
                                        "metadata cache: values shared by several entries were damaged; "
                                        "their files are read again (%1)")
                .arg(displayEscaped(path)));
}

qint64 MetadataCache::Impl::signatureId(CacheConnection& c, const QByteArray& signature) {
    SqliteStatement find = statement(c, SignatureId);
    find.bind(1, signature);
    return find.step() ? find.integer(0) : 0;
}

QString MetadataCache::defaultFolder() {
    const QString xdg = decodeBytes(qgetenv("XDG_CACHE_HOME"));
    if (xdg.startsWith(u'/'))
        return xdg + QStringLiteral("/glimmerine");
    return decodeBytes(QFile::encodeName(QDir::homePath())) + QStringLiteral("/.cache/glimmerine");
}

std::unique_ptr<MetadataCache> MetadataCache::open(const QString& folder, QString* problem, Options options) {
    auto report = [problem](const QString& reason) {
        if (problem)
            *problem = reason;
        return nullptr;
    };
    if (folder.isEmpty())
        return report(
            QCoreApplication::translate("glim::MetadataCache", "metadata cache not used: no folder for it"));
    QString reason;
    const std::optional<QByteArray> real = cache_files::PrepareFolder(encodeBytes(folder), &reason);
    if (!real)
        //: %1 says why, such as "other users can write to /home/x, which holds the cache folder".
        return report(
            QCoreApplication::translate("glim::MetadataCache", "metadata cache not used: %1").arg(reason));
    auto impl = std::make_unique<Impl>();
    impl->options = std::move(options);
    impl->pathBytes = *real + '/' + FileName;
    impl->path = decodeBytes(impl->pathBytes);
    // A cache already there may still be read on a nearly full disk; a new one would take room
    // that is not there to spare.
    struct stat st {};
    const bool isNew = ::lstat(impl->pathBytes.constData(), &st) != 0 || st.st_size == 0;
    if (isNew && impl->options.reserveBytes > 0 &&
        FreeBytesAt(*real) - 2 * PagesTouchedPerBatch * PageSize < impl->options.reserveBytes)
        return report(
            //: %1 is a size such as 64 MB, %2 the cache's folder.
            QCoreApplication::translate(
                "glim::MetadataCache", "metadata cache not used: less than %1 would be left free on the disk "
                                       "that holds %2")
                .arg(MegabytesText(impl->options.reserveBytes), displayEscaped(decodeBytes(*real))));
    QString note;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!cache_files::PrepareFile(impl->pathBytes, &note, &reason))
            return report(reason);
        try {
            impl->connect();
            cache_files::CloseToOthers(impl->pathBytes);
            impl->problem = note;
            Impl* writerSide = impl.get();
            impl->queue = std::make_unique<CacheWriteQueue>([writerSide] { writerSide->writer.close(); });
            if (problem)
                *problem = note;
            return std::unique_ptr<MetadataCache>(new MetadataCache(std::move(impl)));
        } catch (const SqliteError& error) {
            impl->close();
            //: %1 is SQLite's own message, %2 the cache's path.
            reason = QCoreApplication::translate("glim::MetadataCache", "metadata cache: %1 (%2)")
                         .arg(error.what, displayEscaped(impl->path));
            if (attempt > 0 || (!IsDamage(error.code) && error.code != cache_database::NotOurs))
                break;
            if (::lstat(impl->pathBytes.constData(), &st) == 0)
                impl->fileDevice = st.st_dev, impl->fileInode = st.st_ino;
            impl->moveAside();
            //: %1 says what was wrong with the file of the metadata cache; "it" is that file.
            note =
                error.code == cache_database::NotOurs
                    ? QCoreApplication::translate("glim::MetadataCache",
                                                  "%1; it was moved aside, untouched, and a cache made anew")
                          .arg(reason)
                    //: %1 says what was wrong with the file of the metadata cache; "it" is that file.
                    : QCoreApplication::translate("glim::MetadataCache",
                                                  "%1; it was damaged, moved aside and made anew")
                          .arg(reason);
        }
    }
    return report(reason);
}

bool MetadataCache::removeFiles(const QString& folder, QString* problem) {
    QString reason;
    const std::optional<QByteArray> real = cache_files::FindFolder(encodeBytes(folder), &reason);
    if (real) {
        const QByteArray path = *real + '/' + FileName;
        if (cache_files::Remove(path, &reason) && cache_files::Remove(path + ".damaged", &reason))
            return true;
    } else if (reason.isEmpty()) {
        return true; // no folder, no files
    }
    if (problem)
        *problem = reason;
    return false;
}

MetadataCache::MetadataCache(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

// What was handed over is written, within a bound, on the writer thread, which closes its own
// connection; the look-ups' one goes with the object.
MetadataCache::~MetadataCache() {
    Impl* impl = d.get();
    impl->queue->post([impl] { impl->flush(); });
    impl->queue->close(CloseBound);
}

std::vector<std::optional<MetadataCache::Lines>> MetadataCache::lookup(const std::vector<FileIdentity>& files,
                                                                       const QByteArray& signature,
                                                                       ReportKind kind,
                                                                       const Prefilter& filter) {
    std::vector<QByteArray> paths;
    paths.reserve(files.size());
    for (const FileIdentity& file : files)
        paths.push_back(file.pathBytes);
    return fetch(files, find(paths, signature, kind), signature, kind, filter);
}

std::vector<qint64> MetadataCache::find(const std::vector<QByteArray>& paths, const QByteArray& signature,
                                        ReportKind kind, const std::atomic<bool>* cancelled) {
    // What this program stored before is found: the writer is done with it first.
    d->settle();
    const std::lock_guard lock(d->readMutex);
    if (d->broken)
        return std::vector<qint64>(paths.size(), 0);
    sqlite3* db = d->reader.db;
    if (cancelled) {
        sqlite3_progress_handler(
            db, 1000, [](void* flag) { return int(static_cast<const std::atomic<bool>*>(flag)->load()); },
            const_cast<std::atomic<bool>*>(cancelled));
    }
    std::vector<qint64> entries;
    try {
        entries = d->find(paths, signature, kind);
    } catch (const SqliteError& error) {
        // Given up on the caller's word, the cache is as good as it was.
        if (error.primary() != SQLITE_INTERRUPT)
            d->fail(d->reader, error, d->notRead());
        entries.assign(paths.size(), 0);
    }
    if (cancelled)
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return entries;
}

std::vector<std::optional<MetadataCache::Lines>>
MetadataCache::fetch(const std::vector<FileIdentity>& files, const std::vector<qint64>& entries,
                     const QByteArray& signature, ReportKind kind, const Prefilter& filter) {
    // Writes handed over since find() are seen; stores still buffered stay so.
    d->queue->waitUntilDone();
    const std::lock_guard lock(d->readMutex);
    if (d->broken)
        return std::vector<std::optional<Lines>>(files.size());
    try {
        return d->fetch(files, entries, signature, kind, filter);
    } catch (const SqliteError& error) {
        d->fail(d->reader, error, d->notRead());
        return std::vector<std::optional<Lines>>(files.size());
    }
}

void MetadataCache::store(const FileIdentity& file, const QByteArray& signature, ReportKind kind,
                          const Lines& lines) {
    if (!file.cacheable || d->broken || d->writesOff)
        return;
    Impl* impl = d.get();
    impl->queue->post([impl, p = Impl::Pending{file, signature, kind, lines, d->today()}]() mutable {
        impl->keep(std::move(p));
    });
}

void MetadataCache::flush() {
    Impl* impl = d.get();
    impl->queue->post([impl] { impl->flush(); });
}

void MetadataCache::endRun() {
    Impl* impl = d.get();
    impl->queue->post([impl, day = d->today()] { impl->maintain(day); });
}

bool MetadataCache::maintain() {
    Impl* impl = d.get();
    return impl->ask<bool>([impl, day = d->today()] { return impl->maintain(day); });
}

bool MetadataCache::clear() {
    Impl* impl = d.get();
    return impl->ask<bool>([impl] { return impl->clear(); });
}

void MetadataCache::waitForWrites() {
    d->queue->waitUntilDone();
}

QString MetadataCache::problem() const {
    d->queue->waitUntilDone();
    const std::lock_guard lock(d->stateMutex);
    return d->problem;
}

QString MetadataCache::filePath() const {
    return d->path;
}

} // namespace glim
