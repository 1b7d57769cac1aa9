// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CacheLineFilter.h"
#include "MetadataCacheFormat.h"
#include "common/FileIdentity.h"
#include "search/MetadataLine.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace glim {

/// Remembers the metadata lines ExifTool reported for each file, keyed by the file's identity, the
/// kind of report and the reader's signature, in an SQLite database that several programs may use
/// at once. A file whose identity is not cacheable is neither served nor stored.
///
/// A cache problem never reaches the caller as a failure: a cache that cannot be opened gives
/// nullptr, a damaged one (or anything but a cache of ours in its place) is moved aside, an entry
/// whose checksum fails is dropped and its file read again, and a write that fails (a writer that
/// holds the lock too long) is dropped; after a write that fails for want of space, nothing more is
/// written until the run ends; the same once less than the reserve would be left free on the disk.
/// A log that cannot be written into the database for want of room takes the cache's files with it,
/// so that their room comes back. Each such event leaves a one-line reason in problem().
/// One object may be used from several threads. Writes (storing, flushing, pruning, clearing) go
/// to a thread of the object's own, in the order they were handed over, on a connection of its
/// own: store(), flush() and endRun() return at once, so that the window's thread never waits on
/// SQLite. Look-ups run on the caller's thread, on a second connection, one at a time, after the
/// writes handed over before them.
struct MetadataCacheOptions {
    qint64 sizeLimitBytes = qint64(1) << 30;
    int maxAgeDays = 90;
    /// Room left to the user on the cache's disk: no cache is made, and nothing more written in a
    /// run, while less than this would be left free.
    qint64 reserveBytes = 4000000;
    /// Seconds since the epoch; the system clock when empty.
    std::function<qint64()> now;
};

/// What MetadataCache::countTags() found.
struct CachedTagCounts {
    /// Each tag of the counted reports, with the number of those reports that hold it.
    QHash<QString, qint64> files;
    /// For each file asked about, in the caller's order: whether its report was counted.
    std::vector<bool> counted;
};

class MetadataCache {
public:
    using Options = MetadataCacheOptions;
    using Lines = std::vector<MetadataLine>;

    /// $XDG_CACHE_HOME/glimmerine, else ~/.cache/glimmerine.
    static QString defaultFolder();

    /// Opens the cache in `folder`, making the folder and the database when needed; the folder
    /// must be the user's own (it is closed to others), in a folder other users cannot write to
    /// (see cache_files::PrepareFolder), and the files are the user's alone (0600). A
    /// damaged database, and anything but a cache of ours in its place, is moved aside (one copy
    /// kept, named with ".damaged") and a new one made. nullptr when no cache can be had, with a
    /// one-line reason in *problem.
    static std::unique_ptr<MetadataCache> open(const QString& folder, QString* problem = nullptr,
                                               Options options = {});

    /// Has the writer write what is buffered and waits for it to end, for ten seconds at most
    /// (what is left then is dropped).
    ~MetadataCache();
    MetadataCache(const MetadataCache&) = delete;
    MetadataCache& operator=(const MetadataCache&) = delete;

    /// One answer per file, in the caller's order: nullopt when the file must be read (unknown,
    /// changed, or read with another signature); otherwise its stored lines, in the report's
    /// order, reduced by `filter`. `signature` names the reader (tool version, options, the hash
    /// of its configuration) as bytes. Waits for the writes handed over before, buffered stores
    /// too: not for the window's thread.
    std::vector<std::optional<Lines>> lookup(const std::vector<FileIdentity>& files,
                                             const QByteArray& signature, ReportKind kind,
                                             const Prefilter& filter);

    /// The first half of lookup(), which needs no stat of the files: for each absolute path (as
    /// bytes, the way FileIdentity keeps it), the number of the entry of that kind kept for it
    /// under `signature`, else 0. Whether the entry is still true of the file is left to fetch().
    /// Reads the key table once for a long list. Gives up, finding nothing and reporting no
    /// problem, as soon as it sees `cancelled` set. Waits for the writes, as lookup() does.
    std::vector<qint64> find(const std::vector<QByteArray>& paths, const QByteArray& signature,
                             ReportKind kind, const std::atomic<bool>* cancelled = nullptr);

    /// The second half of lookup(): the lines kept for files that find() found (`entries` in the
    /// same order as `files`), reduced by `filter`; nullopt for 0 and for an entry whose key is not
    /// the file's (changed since it was stored, or rewritten by another program since find()), for
    /// a file that is not cacheable, and for an entry whose checksum fails (it is dropped).
    /// Files looked up together in the order of their entries' numbers are read in one walk along
    /// the tables. Waits for the writes handed over before (flushed, not buffered ones).
    std::vector<std::optional<Lines>> fetch(const std::vector<FileIdentity>& files,
                                            const std::vector<qint64>& entries, const QByteArray& signature,
                                            ReportKind kind, const Prefilter& filter);

    /// The tags of the reports kept for `files` (grouped ones as the results show them,
    /// ShowGroupedTag), each counted once per report, taken from the
    /// shapes the reports are kept against without reading a file's own values. A file counts only
    /// where fetch() would answer for it (its key is the file's, the kind and signature are those
    /// asked for); the entries' checksums are left to fetch(). Gives up, counting nothing, as soon
    /// as it sees `cancelled` set. Waits for the writes, as lookup() does: not for the window's
    /// thread.
    CachedTagCounts countTags(const std::vector<FileIdentity>& files, const QByteArray& signature,
                              ReportKind kind, const std::atomic<bool>* cancelled = nullptr);

    /// Remembers the lines read for a file, replacing what was kept for its path and kind.
    /// Handed to the writer and buffered there: written in batches, by flush() and by the
    /// destructor. A file that is not cacheable is not stored. Returns at once.
    void store(const FileIdentity& file, const QByteArray& signature, ReportKind kind, const Lines& lines);

    /// Has the writer write what store() buffered, and the "last seen" days of what lookup()
    /// found, in one short transaction. A failed write is dropped and leaves a reason in
    /// problem(). Returns at once.
    void flush();

    /// For the end of a run: flush() and maintain() on the writer thread. Returns at once.
    void endRun();

    /// Waits until the writer has done what was handed to it before. Not for the window's thread.
    void waitForWrites();

    /// Forgets every file; on a disk too full to take that in, by removing the cache's files.
    /// False (with a reason in problem()) when neither could be done. Done by the writer after
    /// what was handed to it before; waits for the answer.
    bool clear();

    /// Removes the cache's own files from `folder` (the database, its journals and the set moved
    /// aside) without opening it: for a cache that cannot be opened. The folder must pass the
    /// checks open() makes, and a link is followed only where open() would follow it; nothing else
    /// in it is touched. True when none of those files is left (also when there is no folder);
    /// false, with the reason in one line in *problem, otherwise.
    static bool removeFiles(const QString& folder, QString* problem = nullptr);

    /// For the end of a run. Drops the entries of files not seen for `maxAgeDays`, then, while the
    /// database holds more than `sizeLimitBytes`, the entries seen longest ago: at most once a
    /// day (across all programs using the cache); returns true when it did. Every time, writes
    /// the write-ahead log into the database and gives its room back to the file system, and
    /// lets the next run write again after a write that failed for want of space. Done by the
    /// writer after what was handed to it before; waits for the answer (endRun() does not).
    bool maintain();

    /// The last problem met, as one line; empty when none. Waits for the writes handed over
    /// before, so that what they met is told too.
    QString problem() const;

    /// The database file.
    QString filePath() const;

private:
    struct Impl;
    explicit MetadataCache(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace glim
