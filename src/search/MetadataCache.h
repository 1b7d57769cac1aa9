#pragma once

#include "DumpParser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace glim {

/// What tells one state of a file from another: any difference means ExifTool must read it again.
/// The status-change time catches a modification time that a tool has put back.
struct FileIdentity {
    QByteArray pathBytes; ///< the real bytes of the absolute path, as the file system knows it
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;

    bool operator==(const FileIdentity&) const = default;
};

/// Stats the file, following links. nullopt when it cannot be stat'ed or is not a regular file
/// (a pipe or a device has no state worth remembering). A relative path is made absolute against
/// the current folder. Identify a file before reading it: a file that changes during the read
/// then no longer matches what was stored.
std::optional<FileIdentity> IdentifyFile(const QString& path);

/// IdentifyFile for a whole list, in its order. Files of one folder that follow each other are
/// stat'ed from that folder, without walking its path again.
std::vector<std::optional<FileIdentity>> IdentifyFiles(const QStringList& paths);

/// The bytes each file's identity is keyed by (FileIdentity::pathBytes), without looking at the
/// files: relative paths are made absolute against the current folder.
std::vector<QByteArray> AbsolutePathBytes(const QStringList& paths);

/// IdentifyFiles for files [begin, end) of a list made by AbsolutePathBytes, on this thread only.
/// Stops (the files left unidentified) once it sees `cancelled` set.
std::vector<std::optional<FileIdentity>> IdentifyAbsolute(const std::vector<QByteArray>& paths, size_t begin,
                                                          size_t end,
                                                          const std::atomic<bool>* cancelled = nullptr);

/// Chooses the lines worth handing back. Empty `text`: every line. Otherwise, with `ignoreCase`,
/// `text` is already folded (FoldCase) and a line is kept when its folded value contains it;
/// without, when its value contains `text` exactly. Only a pre-selection: the caller still applies
/// the real match rule to what it gets.
struct Prefilter {
    QString text;
    bool ignoreCase = true;
};

/// Remembers the metadata lines ExifTool reported for each file, keyed by the file's identity and
/// by the reader's signature, in an SQLite database that several programs may use at once.
///
/// A cache problem never reaches the caller as a failure: a cache that cannot be opened gives
/// nullptr, a damaged one is moved aside, and a write that fails (full disk, a writer that holds
/// the lock too long) is dropped. Each such event leaves a one-line reason in problem().
/// One object may be used from several threads; its calls then take turns.
struct MetadataCacheOptions {
    qint64 sizeLimitBytes = qint64(1) << 30;
    int maxAgeDays = 90;
    /// Seconds since the epoch; the system clock when empty.
    std::function<qint64()> now;
};

class MetadataCache {
public:
    using Options = MetadataCacheOptions;
    using Lines = std::vector<MetadataLine>;

    /// $XDG_CACHE_HOME/glimmerine, else ~/.cache/glimmerine.
    static QString defaultFolder();

    /// Opens the cache in `folder`, making the folder and the database when needed. A damaged
    /// database is moved aside (one copy kept, named with ".damaged") and a new one made. nullptr
    /// when no cache can be had, with a one-line reason in *problem.
    static std::unique_ptr<MetadataCache> open(const QString& folder, QString* problem = nullptr,
                                               Options options = {});

    ~MetadataCache();
    MetadataCache(const MetadataCache&) = delete;
    MetadataCache& operator=(const MetadataCache&) = delete;

    /// One answer per file, in the caller's order: nullopt when the file must be read (unknown,
    /// changed, or read with another signature); otherwise its stored lines, in the report's
    /// order, reduced by `filter`. `signature` names the reader (tool version, options, the hash
    /// of its configuration) as bytes. Stores still buffered are written first.
    std::vector<std::optional<Lines>> lookup(const std::vector<FileIdentity>& files,
                                             const QByteArray& signature, const Prefilter& filter);

    /// The first half of lookup(), which needs no stat of the files: for each absolute path (as
    /// bytes, the way FileIdentity keeps it), the number of the entry kept for it under
    /// `signature`, else 0. Whether the entry is still true of the file is left to fetch().
    /// Reads the key table once for a long list. Gives up, finding nothing and reporting no
    /// problem, as soon as it sees `cancelled` set.
    std::vector<qint64> find(const std::vector<QByteArray>& paths, const QByteArray& signature,
                             const std::atomic<bool>* cancelled = nullptr);

    /// The second half of lookup(): the lines kept for files that find() found (`entries` in the
    /// same order as `files`), reduced by `filter`; nullopt for 0 and for an entry whose key is not
    /// the file's (changed since it was stored, or rewritten by another program since find()).
    /// Files looked up together in the order of their entries' numbers are read in one walk along
    /// the tables.
    std::vector<std::optional<Lines>> fetch(const std::vector<FileIdentity>& files,
                                            const std::vector<qint64>& entries, const QByteArray& signature,
                                            const Prefilter& filter);

    /// Remembers the lines read for a file, replacing what was kept for its path. Buffered:
    /// written in batches, by flush() and by the destructor.
    void store(const FileIdentity& file, const QByteArray& signature, const Lines& lines);

    /// Writes what store() buffered, and the "last seen" days of what lookup() found, in one
    /// short transaction. A failed write is dropped and leaves a reason in problem().
    void flush();

    /// Forgets every file. False (with a reason in problem()) when that could not be done.
    bool clear();

    /// Drops the entries of files not seen for `maxAgeDays`, then, while the database holds more
    /// than `sizeLimitBytes`, the entries seen longest ago. Does its work at most once a day
    /// (across all programs using the cache); returns true when it did.
    bool maintain();

    /// The last problem met, as one line; empty when none.
    QString problem() const;

    /// The database file.
    QString filePath() const;

private:
    struct Impl;
    explicit MetadataCache(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d;
};

} // namespace glim
