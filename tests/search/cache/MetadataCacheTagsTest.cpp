// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileIdentity.h"
#include "search/cache/MetadataCache.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glim;

namespace {

using Lines = MetadataCache::Lines;
using L = MetadataLine;

const QByteArray Signature = "exiftool 12.57 | | config 0";

// Real files, written by ExifTool, so that their identities are what a stat gives.
class CacheTagCount : public ::testing::Test {
protected:
    void SetUp() override {
        QString problem;
        cache = MetadataCache::open(cacheDir.path(), &problem);
        ASSERT_TRUE(cache) << problem.toStdString();
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            paths << images.filePath(name);
            test::makeImage(paths.back());
            test::writeTags(paths.back(), {"-Artist=Ann"});
        }
    }

    FileIdentity identity(int i) {
        const std::optional<FileIdentity> file = IdentifyFile(paths[i]);
        EXPECT_TRUE(file);
        return file.value_or(FileIdentity{});
    }

    QTemporaryDir cacheDir;
    QTemporaryDir images;
    QStringList paths;
    std::unique_ptr<MetadataCache> cache;
};

TEST_F(CacheTagCount, CountsEachFileOnceFromWhatTheCacheHoldsForItNow) {
    // a and b share their tags (one shape, though their values differ); c holds "Artist" twice,
    // as a report with duplicates does.
    cache->store(identity(0), Signature, ReportKind::Plain, {L{"Make", "Canon"}, L{"Artist", "Ann"}});
    cache->store(identity(1), Signature, ReportKind::Plain, {L{"Make", "Nikon"}, L{"Artist", "Bo"}});
    cache->store(identity(2), Signature, ReportKind::Plain,
                 {L{"Artist", "Ann"}, L{"Lens", "50 mm"}, L{"Artist", "Ann"}});
    // Kept under another kind: not what was asked for. Grouped names are counted as the results
    // show them, without ExifTool's padding after the group.
    cache->store(identity(2), Signature, ReportKind::AllTags,
                 {L{"[IFD0]          Artist", "Ann"}, L{"[IFD0] Artist", "Ann"}});

    const std::vector<FileIdentity> all = {identity(0), identity(1), identity(2)};
    CachedTagCounts counts = cache->countTags(all, Signature, ReportKind::Plain);
    EXPECT_EQ(counts.files, (QHash<QString, qint64>{{"Artist", 3}, {"Make", 2}, {"Lens", 1}}));
    EXPECT_EQ(counts.counted, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(cache->countTags(all, "exiftool 13.00", ReportKind::Plain).files.isEmpty());
    counts = cache->countTags(all, Signature, ReportKind::AllTags);
    EXPECT_EQ(counts.files, (QHash<QString, qint64>{{"[IFD0] Artist", 1}}));
    EXPECT_EQ(counts.counted, (std::vector<bool>{false, false, true}));

    // A file changed since it was stored is not counted: its tags may be others now.
    test::writeTags(paths[1], {"-Artist=Cy"});
    counts = cache->countTags({identity(0), identity(1), identity(2)}, Signature, ReportKind::Plain);
    EXPECT_EQ(counts.files, (QHash<QString, qint64>{{"Artist", 2}, {"Make", 1}, {"Lens", 1}}));
    EXPECT_EQ(counts.counted, (std::vector<bool>{true, false, true}));
}

TEST_F(CacheTagCount, FilesFarApartInTheCacheAreCountedAsThoseStoredTogether) {
    // Entries numbered far apart are looked up one by one instead of in one walk along the keys.
    cache->store(identity(0), Signature, ReportKind::Plain, {L{"Make", "Canon"}});
    for (int i = 0; i < 50; ++i) {
        const QByteArray filler = "/elsewhere/" + QByteArray::number(i);
        cache->store({filler, 1, quint64(i), 1, 1, 1}, Signature, ReportKind::Plain, {L{"Filler", "x"}});
    }
    cache->store(identity(2), Signature, ReportKind::Plain, {L{"Make", "Nikon"}, L{"Lens", "50 mm"}});
    const CachedTagCounts counts =
        cache->countTags({identity(2), identity(1), identity(0)}, Signature, ReportKind::Plain);
    EXPECT_EQ(counts.files, (QHash<QString, qint64>{{"Make", 2}, {"Lens", 1}}));
    EXPECT_EQ(counts.counted, (std::vector<bool>{true, false, true}));
}

} // namespace
