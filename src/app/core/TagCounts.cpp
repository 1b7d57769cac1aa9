// SPDX-License-Identifier: GPL-3.0-or-later
#include "TagCounts.h"

#include "common/FileIdentity.h"
#include "results/NaturalOrder.h"
#include "search/match/GroupedTag.h"

#include <QSet>
#include <algorithm>

namespace glim {

std::vector<TagCount> SortedTagCounts(const QHash<QString, qint64>& files) {
    std::vector<TagCount> sorted;
    sorted.reserve(size_t(files.size()));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        sorted.push_back({it.key(), it.value()});
    // Sorting keys, in order: more files first, then NaturalCompare, then plain QString comparison
    // when natural order calls two different names equal. The hash's iteration order varies, so
    // this last step keeps the output the same every time. Example: {"ISO": 5, "Lens 10": 3, "Lens
    // 2": 3} sorts as ISO, Lens 2, Lens 10.
    std::sort(sorted.begin(), sorted.end(), [](const TagCount& a, const TagCount& b) {
        if (a.files != b.files)
            return a.files > b.files;
        const int natural = NaturalCompare(a.tag, b.tag);
        return natural != 0 ? natural < 0 : a.tag < b.tag;
    });
    return sorted;
}

void CountFileTags(const std::vector<MetadataLine>& lines, ReportKind kind, QHash<QString, qint64>& files) {
    // `seen` lives for one call only, so a tag repeated within one file adds 1, while `files`
    // keeps adding across the calls made file by file.
    QSet<QString> seen;
    for (const MetadataLine& line : lines) {
        // For AllTags the grouped display name is the key, so two raw tags that show the same are
        // counted once per file.
        const QString tag = kind == ReportKind::AllTags ? ShowGroupedTag(line.tag) : line.tag;
        if (!seen.contains(tag)) {
            seen.insert(tag);
            ++files[tag];
        }
    }
}

DistinctFiles DistinctFilesOf(const QStringList& paths, const std::atomic<bool>* cancelled) {
    std::vector<std::optional<FileIdentity>> identities =
        IdentifyAbsolute(AbsolutePathBytes(paths), 0, size_t(paths.size()), cancelled);
    DistinctFiles distinct;
    QSet<std::pair<quint64, quint64>> seen;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        std::optional<FileIdentity>& identity = identities[size_t(i)];
        // A path without an identity has no key to compare, so it is kept each time it appears.
        if (identity) {
            const std::pair<quint64, quint64> key{identity->device, identity->inode};
            if (seen.contains(key))
                continue;
            seen.insert(key);
        }
        // The first path seen for a device/inode pair is the one kept, and `paths` and
        // `identities` grow together so their indexes stay matched.
        distinct.paths.append(paths[i]);
        distinct.identities.push_back(std::move(identity));
    }
    return distinct;
}

QStringList CachedTagNames(MetadataCache& cache, const QStringList& paths, const QByteArray& signature,
                           ReportKind kind, const std::atomic<bool>* cancelled) {
    DistinctFiles distinct = DistinctFilesOf(paths, cancelled);
    std::vector<FileIdentity> files;
    files.reserve(distinct.identities.size());
    for (std::optional<FileIdentity>& identity : distinct.identities) {
        // Paths without an identity are dropped here, because the cache is asked only by identity.
        if (identity)
            files.push_back(std::move(*identity));
    }
    // A cancel seen during the stats ends the call before the cache is asked anything.
    if (cancelled && cancelled->load())
        return {};
    QStringList names;
    for (const TagCount& count : SortedTagCounts(cache.countTags(files, signature, kind, cancelled).files))
        names.append(count.tag);
    return names;
}

} // namespace glim
