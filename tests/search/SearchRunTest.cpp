// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchRun.h"

#include "fakes/ManualTime.h"
#include "search/cache/MetadataCache.h"
#include "search/readers/ReaderPool.h"
#include "search/readers/WorkingFolder.h"
#include "support/Fixtures.h"
#include "support/QtPrinters.h"
#include "support/Situation.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <fcntl.h>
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

    /// The rows of one run, as "name|tag|value". `onShown` is called as each file is shown, with
    /// the run and the number of files shown so far.
    QStringList search(const QString& phrase, MetadataCache* cache, const QByteArray& signature = {},
                       bool allTags = false, int yieldAfterMs = 15,
                       const std::function<void(SearchRun&, int)>& onShown = {}) {
        SearchRun::Settings settings;
        settings.yieldAfterMs = yieldAfterMs;
        settings.allTags = allTags;
        settings.query = Query{phrase, options};
        settings.cache = cache;
        settings.signature = signature.isEmpty() ? pool.signature(allTags) : signature;
        SearchRun run(pool, files, settings);
        QStringList rows;
        QObject::connect(&run, &SearchRun::fileStarted, [&](int index) {
            if (onShown)
                onShown(run, index);
        });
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
    MatchRule::Options options;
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

// Files of one layout share the cache's strings for the values they have in common, and a
// comparison without a tag takes most of them; one whose conditions all compare values gets from
// the cache only the lines that satisfy one. Either way the lines, plain or with their group, are
// those a run without the cache takes.
TEST_F(SearchRunWithCache, AComparisonWithoutATagTakesTheSameLinesFromTheCache) {
    for (int i = 0; i < 3; ++i) {
        files << dir.filePath(QString("copy%1.jpg").arg(i));
        ASSERT_TRUE(QFile::copy(files[0], files.back()));
    }
    auto cache = MetadataCache::open(cacheDir.path());
    options.compareValues = true;
    const struct {
        QString phrase;
        qsizetype fewestRows;
    } phrases[] = {{"> 0", 3 * files.size()},
                   {"*Image Width >= 1; > 0", 3 * files.size()},
                   {"> 31", 2 * files.size()},
                   {"*Image Width >= 32 | *Image Height > 100", files.size()}};
    for (const bool allTags : {false, true}) {
        for (const auto& [phrase, fewestRows] : phrases) {
            SCOPED_TRACE(phrase.toStdString() + (allTags ? " with groups" : ""));
            const QStringList plain = search(phrase, nullptr, {}, allTags);
            EXPECT_GE(plain.size(), fewestRows);
            EXPECT_TRUE(
                plain.contains(allTags ? "copy2.jpg|[File] Image Width|32" : "copy2.jpg|Image Width|32"))
                << plain.join("\n").toStdString();
            EXPECT_EQ(search(phrase, cache.get(), {}, allTags), plain); // read, and stored
            reads = 0;
            EXPECT_EQ(search(phrase, cache.get(), {}, allTags), plain);
            EXPECT_EQ(reads, 0);
        }
    }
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

    // The change is taken at whichever value the matcher is at: the files before it keep their
    // "dawn" row, every file after it has its "harbour" row, also where the cache had chosen its
    // lines for "dawn". Two files in five are touched, so that they are read again and hold the
    // matcher back until the change has come.
    for (int i = 0; i < all.size(); ++i) {
        if (i % 5 < 2) {
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(all[i]).constData(), nullptr, 0), 0);
        }
    }
    const QStringList changed = search("dawn", cache.get(), {}, false, 15, [](SearchRun& run, int shown) {
        if (shown == 350)
            run.setQuery(Query{QStringLiteral("harbour"), {}});
    });
    std::vector<QStringList> values(size_t(files.size()));
    for (const QString& row : changed) {
        const QStringList cells = row.split(u'|');
        values[size_t(cells[0].mid(4, 3).toInt())] << cells[2];
    }
    const auto firstChanged = std::find_if(values.begin(), values.end(),
                                           [](const QStringList& v) { return v.contains("harbour"); });
    ASSERT_NE(firstChanged, values.end());
    for (auto file = values.begin(); file != values.end(); ++file) {
        if (file != firstChanged) {
            EXPECT_EQ(*file, QStringList{file < firstChanged ? "dawn" : "harbour"})
                << "file " << file - values.begin();
        }
    }
}

// The cache hands a comparison of values only the lines that satisfy it. When the phrase changes
// during the run, the files whose lines were chosen for the old one are fetched whole: here the
// old phrase left every width out, and each file after the change shows its width, also those
// whose lines the cache had chosen for the old phrase.
TEST_F(SearchRunWithCache, AComparisonChangedDuringTheRunFindsTheLinesTheCacheLeftOut) {
    const QStringList originals = files;
    files.clear();
    for (int i = 0; i < 700; ++i) {
        files << dir.filePath(QString("copy%1.jpg").arg(i, 3, 10, QChar('0')));
        ASSERT_TRUE(QFile::copy(originals[0], files.back()));
    }
    auto cache = MetadataCache::open(cacheDir.path());
    ASSERT_TRUE(cache);
    search("canon", cache.get());
    // Two files in five are read again, which holds the matcher back until the change has come.
    for (int i = 0; i < files.size(); ++i) {
        if (i % 5 < 2) {
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(files[i]).constData(), nullptr, 0), 0);
        }
    }
    options.compareValues = true;
    const QStringList changed =
        search("Image Width > 100", cache.get(), {}, false, 15, [](SearchRun& run, int shown) {
            if (shown == 350)
                run.setQuery(Query{QStringLiteral("Image Width > 10"), {false, false, false, true}});
        });
    std::vector<int> found(size_t(files.size()), 0);
    for (const QString& row : changed) {
        const QStringList cells = row.split(u'|');
        EXPECT_EQ(cells.mid(1), (QStringList{"Image Width", "32"}));
        ++found[size_t(cells[0].mid(4, 3).toInt())];
    }
    const auto first = std::find(found.begin(), found.end(), 1);
    ASSERT_NE(first, found.end());
    EXPECT_TRUE(std::all_of(first, found.end(), [](int rows) { return rows == 1; }));
}

// Ending a run while its list is still being looked up leaves nothing behind and reports nothing
// more; a run that goes away does not even report its end.
TEST_F(SearchRunWithCache, EndingARunDuringItsLookUpIsClean) {
    for (int i = 0; i < 5000; ++i)
        files << dir.filePath(QString("missing%1.jpg").arg(i));
    auto cache = MetadataCache::open(cacheDir.path());
    for (int round = 0; round < 2; ++round) {
        SearchRun::Settings settings;
        settings.query = Query{QStringLiteral("canon"), {}};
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
        run.reset(); // the second round ends by going away, which says nothing
        EXPECT_EQ(finished, round == 0 ? 1 : 0);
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

// Runs over real files with the real ExifTool and no cache, one reader per pool made by the test.
class SearchRunMatching : public ::testing::Test {
protected:
    struct Outcome {
        QStringList rows; // "name|tag|value"
        QStringList failed;
        SearchRun::Summary summary;
    };

    void SetUp() override {
        // Names that no phrase of the tests finds: the file's name is one of its values.
        canon = dir.filePath("a.jpg");
        nikon = dir.filePath("b.jpg");
        test::makeImage(canon);
        test::writeTags(canon, {"-Make=Canon", "-Model=Canon EOS 5D"});
        test::makeImage(nikon);
        test::writeTags(nikon, {"-Make=NIKON CORPORATION", "-Artist=Ann Canonbury"});
    }

    Outcome search(ReaderPool& pool, const QStringList& files, const Query& query,
                   const std::function<void(SearchRun&, int)>& onShown = {}) {
        SearchRun::Settings settings;
        settings.query = query;
        SearchRun run(pool, files, settings);
        Outcome outcome;
        QObject::connect(&run, &SearchRun::fileStarted, [&](int index) {
            if (onShown)
                onShown(run, index);
        });
        QObject::connect(
            &run, &SearchRun::linesMatched, [&](const QString& path, const std::vector<MetadataLine>& lines) {
                for (const MetadataLine& line : lines)
                    outcome.rows << QFileInfo(path).fileName() + "|" + line.tag + "|" + line.value;
            });
        QObject::connect(&run, &SearchRun::fileFailed, [&](const QString& path, const QString& problem) {
            outcome.failed << path + ": " + problem;
        });
        QEventLoop loop;
        QObject::connect(&run, &SearchRun::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        run.start();
        if (run.isRunning())
            loop.exec();
        EXPECT_FALSE(run.isRunning());
        outcome.summary = run.summary();
        return outcome;
    }

    QTemporaryDir dir;
    WorkingFolder folder;
    QString canon, nikon;
};

TEST_F(SearchRunMatching, AValueThePatternIsTooComplexForIsCountedAndNotTakenForAMiss) {
    const QString tangled = dir.filePath("tangled.jpg");
    test::makeImage(tangled);
    test::writeTags(tangled, {"-Comment=" + QString(40, u'a') + "c ab"});
    test::writeTags(canon, {"-Comment=ab"});
    ReaderPool pool{{{}, 1, 60000, &folder}};
    // Anchored, so that no other value (the folder's random name) can hold a match.
    const Outcome o = search(pool, {tangled, canon}, Query{"^(a+)+b", {.regularExpression = true}});
    EXPECT_EQ(o.rows, QStringList{"a.jpg|Comment|ab"});
    EXPECT_EQ(o.summary.givenUp, 1);
}

// A good file must not run into the time limit while another one's values are compared: its
// report, larger than a pipe holds, only gets out while the window's thread takes it in.
TEST_F(SearchRunMatching, AGoodFileIsNotGivenUpWhileAnotherIsCompared) {
    const QString slow = dir.filePath("slow.png");
    test::makeBacktrackingPng(slow, 80);
    const QString large = dir.filePath("large.png");
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    for (int i = 0; i < 800; ++i)
        image.setText(QStringLiteral("Line%1").arg(i, 4, 10, QChar(u'0')), QString(120, u'x'));
    ASSERT_TRUE(image.save(large, "PNG"));
    ReaderPool pool{{{}, 1, 2000, &folder}};
    const Outcome o =
        search(pool, {slow, large}, Query{test::BacktrackingPattern, {.regularExpression = true}});
    EXPECT_TRUE(o.failed.isEmpty()) << o.failed.join("\n").toStdString();
    EXPECT_TRUE(o.rows.contains("slow.png|Note 0000|ab ab"));
    EXPECT_TRUE(o.rows.contains("large.png|Line 0000|" + QString(120, u'x')));
    EXPECT_EQ(o.summary.givenUp, 80);
}

struct TeardownRow {
    const char* situation;
    const char* name;   // of the file the run is destroyed on
    QString phrase;     // a regular expression
};

void PrintTo(const TeardownRow& row, std::ostream* os) {
    *os << row.situation;
}

class SearchRunTeardown : public SearchRunMatching, public ::testing::WithParamInterface<TeardownRow> {};

// A run destroyed while its current file is still read or compared waits for its threads, frees
// the reader held, and says nothing: the same readers then read on as if nothing had happened.
TEST_P(SearchRunTeardown, ARunDestroyedInTheMiddleOfAFileLeavesTheReadersWorking) {
    const QString faulty = dir.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty);
    const QString busy = dir.filePath(GetParam().name);
    test::makeBacktrackingPng(busy, 400);
    ReaderPool pool{{faulty, 1, 60000, &folder}};
    SearchRun::Settings settings;
    settings.query = Query{GetParam().phrase, {.regularExpression = true}};
    auto run = std::make_unique<SearchRun>(pool, QStringList{canon, busy, nikon}, settings);
    int heard = 0;
    QObject::connect(run.get(), &SearchRun::finished, [&] { ++heard; });
    QObject::connect(run.get(), &SearchRun::fileFailed, [&] { ++heard; });
    QEventLoop loop;
    QObject::connect(run.get(), &SearchRun::fileStarted, [&](int index) {
        if (index == 2)
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    run->start();
    loop.exec();
    ASSERT_TRUE(run->isRunning());
    run.reset();
    EXPECT_EQ(heard, 0);
    const Outcome after = search(pool, {canon}, Query{"Canon EOS", {}});
    EXPECT_EQ(after.rows, QStringList{"a.jpg|Camera Model Name|Canon EOS 5D"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SearchRunTeardown, ::testing::Values(
    TeardownRow{"while ExifTool hangs on the file", "hang.png", "EOS"},
    TeardownRow{"while the matcher is inside a costly value", "busy.png", test::BacktrackingPattern}),
    test::SituationName());
// clang-format on

struct QueryChangeRow {
    const char* situation;
    std::vector<Query> typed; // one after the other, as the first file is shown
    QStringList rows;
    QString unusedQuery;
};

void PrintTo(const QueryChangeRow& row, std::ostream* os) {
    *os << row.situation;
}

class SearchRunQueryChange : public SearchRunMatching,
                             public ::testing::WithParamInterface<QueryChangeRow> {};

// The changes arrive before any value is compared, so every file sees the last one taken.
TEST_P(SearchRunQueryChange, OnlyAChangeThatCanBeSearchedForIsTaken) {
    const QueryChangeRow& row = GetParam();
    ReaderPool pool{{{}, 1, 60000, &folder}};
    const Outcome o = search(pool, {canon, nikon}, Query{"canon", {}}, [&](SearchRun& run, int shown) {
        if (shown == 1)
            for (const Query& query : row.typed)
                run.setQuery(query);
    });
    EXPECT_EQ(o.rows, row.rows);
    EXPECT_EQ(o.summary.unusedQuery, row.unusedQuery);
}

constexpr MatchRule::Options Regex{.regularExpression = true};
const QStringList CanonRows{"a.jpg|Make|Canon", "a.jpg|Camera Model Name|Canon EOS 5D",
                            "b.jpg|Artist|Ann Canonbury"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Typed, SearchRunQueryChange, ::testing::Values(
    QueryChangeRow{"a pattern that does not compile is not taken",
                   {{"(", Regex}}, CanonRows,
                   "it is not a valid regular expression (missing closing parenthesis at position 1)"},
    QueryChangeRow{"a blank phrase is not taken",
                   {{" ", {}}}, CanonRows, "it is blank"},
    QueryChangeRow{"a valid pattern after an invalid one is taken",
                   {{"(", Regex}, {"^nikon", Regex}}, {"b.jpg|Make|NIKON CORPORATION"}, ""},
    QueryChangeRow{"back to the phrase it had, nothing is said",
                   {{"canon (", Regex}, {"canon", {}}}, CanonRows, ""}),
    test::SituationName());
// clang-format on

// A stopped run gives the file in hand its grace and not a moment more, then ends without it.
TEST(SearchRunStop, AReadInHandIsWaitedForThroughTheGraceThenAbandoned) {
    QTemporaryDir dir;
    WorkingFolder folder;
    const QString faulty = dir.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty);
    test::makeCanonImage(dir.filePath("a-hang.jpg"));
    test::ManualTime time;
    ReaderPool::Options options{faulty, 1, 0, &folder};
    options.time = &time;
    ReaderPool pool(options);
    SearchRun::Settings settings;
    settings.query = Query{QStringLiteral("canon"), {}};
    settings.stopGraceMs = 2000;
    settings.time = &time;
    SearchRun run(pool, {dir.filePath("a-hang.jpg")}, settings);
    std::optional<bool> stopped;
    QObject::connect(&run, &SearchRun::finished, [&](bool s) { stopped = s; });
    run.start();
    auto turn = [] {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    };
    auto waitFor = [&](const std::function<bool()>& done) {
        for (int turns = 0; turns < 6000 && !done(); ++turns)
            turn();
        return done();
    };
    ASSERT_TRUE(waitFor([&] { return QFile::exists(faulty + ".hanging"); }));
    run.stop();
    time.advance(1999);
    turn();
    EXPECT_FALSE(stopped.has_value()) << "ended before its grace was over";
    time.advance(1);
    ASSERT_TRUE(waitFor([&] { return stopped.has_value(); }));
    EXPECT_TRUE(*stopped);
}

} // namespace
