// SPDX-License-Identifier: GPL-3.0-or-later
#include "TagCounts.h"

#include "common/FileIdentity.h"
#include "results/NaturalOrder.h"

#include <QSet>
#include <algorithm>

namespace glim {

std::vector<TagCount> SortedTagCounts(const QHash<QString, qint64>& files) {
    std::vector<TagCount> sorted;
    sorted.reserve(size_t(files.size()));
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        sorted.push_back({it.key(), it.value()});
    std::sort(sorted.begin(), sorted.end(), [](const TagCount& a, const TagCount& b) {
        if (a.files != b.files)
            return a.files > b.files;
        const int natural = NaturalCompare(a.tag, b.tag);
        return natural != 0 ? natural < 0 : a.tag < b.tag;
    });
    return sorted;
}

void CountFileTags(const std::vector<MetadataLine>& lines, QHash<QString, qint64>& files) {
    QSet<QString> seen;
    for (const MetadataLine& line : lines) {
        if (!seen.contains(line.tag)) {
            seen.insert(line.tag);
            ++files[line.tag];
        }
    }
}

std::vector<QByteArray> DistinctAbsolutePaths(const QStringList& paths) {
    std::vector<QByteArray> distinct;
    QSet<QByteArray> seen;
    for (QByteArray& path : AbsolutePathBytes(paths)) {
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        distinct.push_back(std::move(path));
    }
    return distinct;
}

QStringList CachedTagNames(MetadataCache& cache, const QStringList& paths, const QByteArray& signature,
                           ReportKind kind, const std::atomic<bool>* cancelled) {
    const std::vector<QByteArray> absolute = DistinctAbsolutePaths(paths);
    std::vector<FileIdentity> files;
    files.reserve(absolute.size());
    for (std::optional<FileIdentity>& file : IdentifyAbsolute(absolute, 0, absolute.size(), cancelled)) {
        if (file)
            files.push_back(std::move(*file));
    }
    if (cancelled && cancelled->load())
        return {};
    QStringList names;
    for (const TagCount& count : SortedTagCounts(cache.countTags(files, signature, kind, cancelled).files))
        names.append(count.tag);
    return names;
}

} // namespace glim
