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
    std::sort(sorted.begin(), sorted.end(), [](const TagCount& a, const TagCount& b) {
        if (a.files != b.files)
            return a.files > b.files;
        const int natural = NaturalCompare(a.tag, b.tag);
        return natural != 0 ? natural < 0 : a.tag < b.tag;
    });
    return sorted;
}

void CountFileTags(const std::vector<MetadataLine>& lines, ReportKind kind, QHash<QString, qint64>& files) {
    QSet<QString> seen;
    for (const MetadataLine& line : lines) {
        const QString tag = kind == ReportKind::AllTags ? ShowGroupedTag(line.tag) : line.tag;
        if (!seen.contains(tag)) {
            seen.insert(tag);
            ++files[tag];
        }
    }
}

std::vector<bool> LaterNamesOfOneFile(const std::vector<std::optional<FileIdentity>>& files) {
    std::vector<bool> later(files.size(), false);
    QSet<std::pair<quint64, quint64>> seen;
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i])
            continue;
        const std::pair<quint64, quint64> key{files[i]->device, files[i]->inode};
        later[i] = seen.contains(key);
        seen.insert(key);
    }
    return later;
}

QStringList CachedTagNames(MetadataCache& cache, const QStringList& paths, const QByteArray& signature,
                           ReportKind kind, const std::atomic<bool>* cancelled) {
    const std::vector<QByteArray> absolute = AbsolutePathBytes(paths);
    std::vector<std::optional<FileIdentity>> identities =
        IdentifyAbsolute(absolute, 0, absolute.size(), cancelled);
    const std::vector<bool> later = LaterNamesOfOneFile(identities);
    std::vector<FileIdentity> files;
    files.reserve(identities.size());
    for (size_t i = 0; i < identities.size(); ++i) {
        if (identities[i] && !later[i])
            files.push_back(std::move(*identities[i]));
    }
    if (cancelled && cancelled->load())
        return {};
    QStringList names;
    for (const TagCount& count : SortedTagCounts(cache.countTags(files, signature, kind, cancelled).files))
        names.append(count.tag);
    return names;
}

} // namespace glim
