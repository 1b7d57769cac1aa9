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

bool MetadataCache::Impl::maintain() {
    return cache_database::Prune(db, today(), options.maxAgeDays, options.sizeLimitBytes);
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
        return report(QStringLiteral("metadata cache not used: no folder for it"));
    QString reason;
    const std::optional<QByteArray> real = cache_files::PrepareFolder(encodeBytes(folder), &reason);
    if (!real)
        return report(QStringLiteral("metadata cache not used: %1").arg(reason));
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
            QStringLiteral("metadata cache not used: less than %1 would be left free on the disk "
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
            if (problem)
                *problem = note;
            return std::unique_ptr<MetadataCache>(new MetadataCache(std::move(impl)));
        } catch (const SqliteError& error) {
            impl->close();
            reason = QStringLiteral("metadata cache: %1 (%2)").arg(error.what, displayEscaped(impl->path));
            if (attempt > 0 || (!IsDamage(error.code) && error.code != cache_database::NotOurs))
                break;
            if (::lstat(impl->pathBytes.constData(), &st) == 0)
                impl->fileDevice = st.st_dev, impl->fileInode = st.st_ino;
            impl->moveAside();
            note = reason + (error.code == cache_database::NotOurs
                                 ? QStringLiteral("; it was moved aside, untouched, and a cache made anew")
                                 : QStringLiteral("; it was damaged, moved aside and made anew"));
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

MetadataCache::~MetadataCache() {
    d->flush();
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
    const std::lock_guard lock(d->mutex);
    if (!d->pending.empty())
        d->flush();
    if (d->broken)
        return std::vector<qint64>(paths.size(), 0);
    if (cancelled) {
        sqlite3_progress_handler(
            d->db, 1000, [](void* flag) { return int(static_cast<const std::atomic<bool>*>(flag)->load()); },
            const_cast<std::atomic<bool>*>(cancelled));
    }
    std::vector<qint64> entries;
    try {
        entries = d->find(paths, signature, kind);
    } catch (const SqliteError& error) {
        // Given up on the caller's word, the cache is as good as it was.
        if (error.primary() != SQLITE_INTERRUPT)
            d->fail(error, QStringLiteral("not read"));
        entries.assign(paths.size(), 0);
    }
    if (cancelled)
        sqlite3_progress_handler(d->db, 0, nullptr, nullptr);
    return entries;
}

std::vector<std::optional<MetadataCache::Lines>>
MetadataCache::fetch(const std::vector<FileIdentity>& files, const std::vector<qint64>& entries,
                     const QByteArray& signature, ReportKind kind, const Prefilter& filter) {
    const std::lock_guard lock(d->mutex);
    if (d->broken)
        return std::vector<std::optional<Lines>>(files.size());
    try {
        return d->fetch(files, entries, signature, kind, filter);
    } catch (const SqliteError& error) {
        d->seenIds.clear();
        d->fail(error, QStringLiteral("not read"));
        return std::vector<std::optional<Lines>>(files.size());
    }
}

void MetadataCache::store(const FileIdentity& file, const QByteArray& signature, ReportKind kind,
                          const Lines& lines) {
    const std::lock_guard lock(d->mutex);
    if (d->broken || d->writesOff || !file.cacheable)
        return;
    d->pending.push_back({file, signature, kind, lines});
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
    d->droppedIds.clear();
    d->shapes.forget();
    if (d->broken)
        return false;
    try {
        {
            SqliteTransaction clearing(d->db, SqliteTransaction::Mode::Immediate);
            SqliteExecute(d->db, "DELETE FROM entries; DELETE FROM bodies; DELETE FROM shapes;"
                                 "DELETE FROM signatures");
            clearing.commit();
        }
        SqliteExecute(d->db, "PRAGMA incremental_vacuum");
        d->checkpoint();
        return true;
    } catch (const SqliteError& error) {
        d->fail(error, QStringLiteral("not cleared"));
        if (!d->broken && Impl::isDiskRefusal(error))
            d->removeFiles(QStringLiteral("the disk had no room to empty it"));
        return d->removed;
    }
}

bool MetadataCache::maintain() {
    const std::lock_guard lock(d->mutex);
    d->flush();
    bool pruned = false;
    if (!d->broken) {
        try {
            pruned = !d->writesOff && d->leavesReserve() && d->maintain();
        } catch (const SqliteError& error) {
            d->fail(error, QStringLiteral("not pruned"));
        }
        if (!d->broken)
            d->giveBackLog();
    }
    d->writesOff = false;
    return pruned;
}

QString MetadataCache::problem() const {
    const std::lock_guard lock(d->mutex);
    return d->problem;
}

QString MetadataCache::filePath() const {
    return d->path;
}

} // namespace glim
