#include "search/SearchRun.h"

#include "search/MetadataCache.h"
#include "search/ReaderPool.h"
#include "search/WorkingFolder.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace glim;

namespace {

class SearchRunWithCache : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.jpg", "b.png", "c.tif"}) {
            const QString path = dir.filePath(name);
            test::makeImage(path);
            test::writeTags(path, {"-Make=Canon", "-Model=Canon EOS 5D", "-Artist=Ann Canonbury",
                                   "-XMP:Subject=harbour", "-IPTC:Keywords=dawn"});
            files << path;
        }
        // The readers' signature is known once they are up.
        QEventLoop loop;
        QObject::connect(&pool, &ReaderPool::started, &loop, &QEventLoop::quit);
        pool.start();
        loop.exec();
        ASSERT_EQ(pool.state(), ReaderPool::State::Ready);
        QObject::connect(&pool, &ReaderPool::fileRead, [this] { ++reads; });
    }

    /// The rows of one run, as "name|tag|value".
    QStringList search(const QString& phrase, MetadataCache* cache, const QByteArray& signature = {},
                       bool allTags = false, int yieldAfterMs = 15) {
        SearchRun::Settings settings;
        settings.yieldAfterMs = yieldAfterMs;
        settings.allTags = allTags;
        settings.phrase = [phrase] { return phrase; };
        settings.matchCase = [] { return false; };
        settings.cache = cache;
        settings.signature = signature.isEmpty() ? pool.signature(allTags) : signature;
        SearchRun run(pool, files, settings);
        QStringList rows;
        QObject::connect(&run, &SearchRun::linesMatched,
                         [&](const QString& path, const std::vector<MetadataLine>& l) {
                             for (const MetadataLine& line : l)
                                 rows << QFileInfo(path).fileName() + "|" + line.tag + "|" + line.value;
                         });
        QEventLoop loop;
        QObject::connect(&run, &SearchRun::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        run.start();
        if (run.isRunning())
            loop.exec();
        return rows;
    }

    QTemporaryDir dir;
    QTemporaryDir cacheDir;
    WorkingFolder folder;
    ReaderPool pool{{{}, 2, 60000, &folder}};
    QStringList files;
    int reads = 0;
};

TEST_F(SearchRunWithCache, RowsAreTheSameFromTheCacheAndOnlyChangedFilesAreReadAgain) {
    auto cache = MetadataCache::open(cacheDir.path());
    ASSERT_TRUE(cache);
    const QStringList plain = search("canon", nullptr);
    ASSERT_EQ(plain.size(), 9);

    reads = 0;
    EXPECT_EQ(search("canon", cache.get()), plain); // read, and stored
    EXPECT_EQ(reads, 3);
    reads = 0;
    EXPECT_EQ(search("canon", cache.get()), plain); // from the cache alone
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(search("HARBOUR", cache.get()), search("HARBOUR", nullptr));

    // Another size, another status-change time only, and another reader each mean a new read.
    test::writeTags(files[0], {"-Artist=Ben Canonbury"});
    ASSERT_EQ(::chmod(QFile::encodeName(files[1]).constData(), 0600), 0);
    reads = 0;
    const QStringList changed = search("canon", cache.get());
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(changed.contains("a.jpg|Artist|Ben Canonbury"));
    EXPECT_EQ(changed, search("canon", nullptr));
    reads = 0;
    search("canon", cache.get(), "exiftool 99.99; default report; other");
    EXPECT_EQ(reads, 3);
}

TEST_F(SearchRunWithCache, EveryTagShowsItsGroupAndIsCachedApart) {
    auto cache = MetadataCache::open(cacheDir.path());
    const QStringList plain = search("canon", cache.get());
    const QStringList grouped = search("canon", cache.get(), {}, true);
    EXPECT_TRUE(grouped.contains("a.jpg|[IFD0] Make|Canon")) << grouped.join("\n").toStdString();
    EXPECT_TRUE(grouped.contains("a.jpg|[IFD0] Artist|Ann Canonbury"));
    reads = 0;
    EXPECT_EQ(search("canon", cache.get()), plain);
    EXPECT_EQ(search("canon", cache.get(), {}, true), grouped);
    EXPECT_EQ(reads, 0); // both kept
}

TEST_F(SearchRunWithCache, ALongRunFromTheCacheKeepsItsOrderWhileLettingEventsThrough) {
    const QString first = files[0];
    files.clear();
    for (int i = 0; i < 300; ++i) {
        files << dir.filePath(QString("copy%1.jpg").arg(i, 3, 10, QChar('0')));
        ASSERT_TRUE(QFile::copy(first, files.back()));
    }
    auto cache = MetadataCache::open(cacheDir.path());
    const QStringList read = search("ann", cache.get());
    ASSERT_EQ(read.size(), 300);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);
    reads = 0;
    EXPECT_EQ(search("ann", cache.get(), {}, false, 0), read); // a turn for the event loop after each file
    EXPECT_EQ(reads, 0);
    EXPECT_GT(ticks, 100); // the run handed control back to the event loop on the way
}

TEST_F(SearchRunWithCache, ADamagedCacheFileGivesTheSameRows) {
    QFile damaged(cacheDir.filePath("metadata.sqlite"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(8192, '\x5a'));
    damaged.close();
    auto cache = MetadataCache::open(cacheDir.path());
    const QStringList rows = search("canon", cache.get());
    EXPECT_EQ(rows, search("canon", nullptr));
    EXPECT_EQ(rows.size(), 9);
}

} // namespace
