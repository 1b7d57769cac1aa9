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
#include <functional>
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
        return search([phrase](int) { return phrase; }, cache, signature, allTags, yieldAfterMs);
    }

    /// The same with a phrase that may change as the run goes: phraseAt(files shown so far).
    QStringList search(const std::function<QString(int)>& phraseAt, MetadataCache* cache,
                       const QByteArray& signature = {}, bool allTags = false, int yieldAfterMs = 15) {
        int shown = 0;
        SearchRun::Settings settings;
        settings.yieldAfterMs = yieldAfterMs;
        settings.allTags = allTags;
        settings.phrase = [&] { return phraseAt(shown); };
        settings.matchCase = [] { return false; };
        settings.cache = cache;
        settings.signature = signature.isEmpty() ? pool.signature(allTags) : signature;
        SearchRun run(pool, files, settings);
        QStringList rows;
        QObject::connect(&run, &SearchRun::fileStarted, [&](int index) { shown = index; });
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

// Known and unknown files alternate over several of the slices the cache is fetched in: the
// readers go on to the unknown files while the known ones are handed on, all in list order. The
// phrase changes half-way: files pre-selected for the old one are looked at whole again.
TEST_F(SearchRunWithCache, KnownAndUnknownFilesInterleavedKeepTheirOrderAndFollowTheUsersPhrase) {
    const QStringList originals = files;
    files.clear();
    for (int i = 0; i < 700; ++i) {
        files << dir.filePath(
            QString("copy%1.%2").arg(i, 3, 10, QChar('0')).arg(QFileInfo(originals[i % 3]).suffix()));
        ASSERT_TRUE(QFile::copy(originals[i % 3], files.back()));
    }
    auto cache = MetadataCache::open(cacheDir.path());
    ASSERT_TRUE(cache);
    const QStringList all = files;
    for (int i = all.size() - 1; i >= 0; --i) {
        if (i % 5 < 2)
            files.removeAt(i);
    }
    search("canon", cache.get()); // the cache knows three files in five
    files = all;

    reads = 0;
    const QStringList plain = search("canon", nullptr);
    ASSERT_EQ(plain.size(), 700 * 3);
    reads = 0;
    EXPECT_EQ(search("canon", cache.get()), plain);
    EXPECT_EQ(reads, 280);

    auto changing = [](int shown) {
        return shown < 350 ? QStringLiteral("dawn") : QStringLiteral("harbour");
    };
    EXPECT_EQ(search(changing, cache.get()), search(changing, nullptr));
}

// Ending a run while its list is still being looked up leaves nothing behind and reports nothing more.
TEST_F(SearchRunWithCache, EndingARunDuringItsLookUpIsClean) {
    for (int i = 0; i < 5000; ++i)
        files << dir.filePath(QString("missing%1.jpg").arg(i));
    auto cache = MetadataCache::open(cacheDir.path());
    for (int round = 0; round < 2; ++round) {
        SearchRun::Settings settings;
        settings.phrase = [] { return QStringLiteral("canon"); };
        settings.cache = cache.get();
        settings.signature = pool.signature();
        auto run = std::make_unique<SearchRun>(pool, files, settings);
        int finished = 0, after = 0;
        QObject::connect(run.get(), &SearchRun::finished, [&] { ++finished; });
        run->start();
        if (round == 0) {
            run->cancel();
            QObject::connect(run.get(), &SearchRun::fileStarted, [&] { ++after; });
            QObject::connect(run.get(), &SearchRun::linesMatched, [&] { ++after; });
            QObject::connect(run.get(), &SearchRun::fileFailed, [&] { ++after; });
            QEventLoop loop;
            QTimer::singleShot(200, &loop, &QEventLoop::quit);
            loop.exec();
            EXPECT_EQ(after, 0);
        }
        run.reset(); // the second round ends by going away
        EXPECT_EQ(finished, 1);
    }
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
