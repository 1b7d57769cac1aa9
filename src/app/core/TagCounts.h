// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/MetadataLine.h"
#include "search/cache/MetadataCache.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

namespace glim {

/// A tag name and how many files hold it.
struct TagCount {
    QString tag;
    qint64 files = 0;

    bool operator==(const TagCount&) const = default;
};

/// The counts, most frequent first; names held by as many files in natural order ("Lens 2" before
/// "Lens 10"), and names equal to it in their code points' order, so that the order never varies.
std::vector<TagCount> SortedTagCounts(const QHash<QString, qint64>& files);

/// Adds one file's report to `files`: each of its tags once, however often it stands there; a
/// report of every tag (`kind`) by its names as the results show them (ShowGroupedTag).
void CountFileTags(const std::vector<MetadataLine>& lines, ReportKind kind, QHash<QString, qint64>& files);

/// The files of a list, each once: a file named twice, or by two paths (the same device and
/// inode), holds its tags once. A path that cannot be stat'ed stays, without an identity.
struct DistinctFiles {
    QStringList paths; // as given
    std::vector<std::optional<FileIdentity>> identities;
};
DistinctFiles DistinctFilesOf(const QStringList& paths, const std::atomic<bool>* cancelled = nullptr);

/// The tags of the files of `paths` that the cache holds, most frequent first, by stat'ing the
/// files and counting in the cache (MetadataCache::countTags); a file the cache does not hold
/// (or holds as it was before a change) is not counted, and none is read. Empty once it sees
/// `cancelled`. Takes the time of a stat per file: not for the window's thread.
QStringList CachedTagNames(MetadataCache& cache, const QStringList& paths, const QByteArray& signature,
                           ReportKind kind, const std::atomic<bool>* cancelled = nullptr);

} // namespace glim
