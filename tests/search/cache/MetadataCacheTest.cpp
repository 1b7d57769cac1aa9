// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/cache/MetadataCache.h"

#include "common/CaseFold.h"
#include "common/NativeText.h"
#include "search/MatchWorker.h"
#include "support/Fixtures.h"
#include "support/Permissions.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>

using namespace glim;

namespace {

using Lines = MetadataCache::Lines;
using L = MetadataLine;

const QByteArray Signature = "exiftool 12.57 | | config 0";
constexpr ReportKind Plain = ReportKind::Plain;

// A made-up identity: the cache compares keys, it does not stat them.
FileIdentity identity(const QByteArray& path, qint64 size = 100) {
    return {path, 2049, quint64(qHash(path)), size, 1700000000'000000001, 1700000000'000000002};
}

Lines photo(const QString& name, const QString& model = QStringLiteral("Canon EOS 5D")) {
    return {L{"File Name", name},          L{"Make", "Canon"},
            L{"Camera Model Name", model}, L{"Date/Time Original", "2019:05:01 10:22:33"},
            L{"Colour", "Blue"},           L{"City", "Straße"}};
}

// A report with a long value of its own, so that each entry takes room on the disk.
Lines heavy(int i) {
    Lines lines = photo(QStringLiteral("%1.jpg").arg(i));
    lines.push_back({"Notes", QString(30000, QChar(u'a' + i % 26)) + QString::number(i)});
    return lines;
}

qint64 freeBytes(const QString& path) {
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(path).constData(), &fs) != 0)
        return -1;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

// A folder of the user's alone on the small disk, whose own top others may write to.
QString privateFolderOn(const test::SmallDisk& disk) {
    const QString home = disk.filePath("home");
    EXPECT_EQ(::mkdir(QFile::encodeName(home).constData(), 0700), 0);
    return home;
}

class MetadataCacheTest : public ::testing::Test {
protected:
    std::unique_ptr<MetadataCache> openCache(MetadataCache::Options options = {}) {
        QString problem;
        auto cache = MetadataCache::open(folder.path(), &problem, std::move(options));
        EXPECT_TRUE(cache) << problem.toStdString();
        return cache;
    }

    std::optional<Lines> one(MetadataCache& cache, const FileIdentity& file, const Prefilter& filter = {},
                             const QByteArray& signature = Signature) {
        return cache.lookup({file}, signature, Plain, filter).front();
    }

    QTemporaryDir folder;
};

TEST_F(MetadataCacheTest, GivesBackTheStoredLinesInOrderThroughBothWaysOfFinding) {
    const QString escapedByte = decodeBytes("caf\xe9");
    const std::vector<std::pair<FileIdentity, Lines>> stored = {
        {identity("/photos/a.jpg"), photo("a.jpg")},
        {identity("/photos/b.jpg"), photo("b.jpg", "Canon EOS R")}, // shares a's tags, differs in two values
        {identity("/photos/odd \xff\n$`'\".jpg"),
         {L{"File Name", escapedByte}, L{"", ""}, L{"Time", "10:22:33"}, L{"Comment", "a\tb\rc"},
          L{"Keywords", QStringLiteral("🌊 Küste")}, L{"Empty", ""}}},
        {identity("/photos/none.jpg"), {}},
    };
    auto cache = openCache();
    for (const auto& [file, lines] : stored)
        cache->store(file, Signature, Plain, lines);

    std::vector<FileIdentity> asked;
    for (const auto& entry : stored)
        asked.push_back(entry.first);
    asked.push_back(stored[0].first); // the same file twice in the list
    asked.push_back(identity("/photos/never-stored.jpg"));
    // Past a few hundred files the key table is read in one pass instead of path by path.
    std::vector<FileIdentity> many = asked;
    for (int i = 0; i < 600; ++i)
        many.push_back(identity("/elsewhere/" + QByteArray::number(i)));

    for (const auto* list : {&asked, &many}) {
        const auto answers = cache->lookup(*list, Signature, Plain, {});
        ASSERT_EQ(answers.size(), list->size());
        for (size_t i = 0; i < stored.size(); ++i) {
            ASSERT_TRUE(answers[i]) << i;
            EXPECT_EQ(*answers[i], stored[i].second) << i;
        }
        EXPECT_EQ(answers[4], answers[0]);
        for (size_t i = 5; i < answers.size(); ++i)
            EXPECT_FALSE(answers[i]) << i;
    }

    // Files found together are fetched in one walk when their entries lie close, one by one when
    // far apart; either way, an entry rewritten since find() (by another program) is not handed
    // back for the file as it was.
    for (int i = 0; i < 60; ++i)
        cache->store(identity("/later/" + QByteArray::number(i)), Signature, Plain, photo("later.jpg"));
    const std::vector<FileIdentity> close = {stored[0].first, stored[1].first};
    const std::vector<FileIdentity> apart = {stored[0].first, identity("/later/59"), stored[1].first};
    auto pathsOf = [](const std::vector<FileIdentity>& files) {
        std::vector<QByteArray> paths;
        for (const FileIdentity& file : files)
            paths.push_back(file.pathBytes);
        return paths;
    };
    const std::vector<qint64> closeEntries = cache->find(pathsOf(close), Signature, Plain);
    const std::vector<qint64> apartEntries = cache->find(pathsOf(apart), Signature, Plain);
    FileIdentity rewritten = stored[1].first;
    rewritten.size += 1;
    cache->store(rewritten, Signature, Plain, photo("b.jpg"));
    cache->flush();
    const auto closeAnswers = cache->fetch(close, closeEntries, Signature, Plain, {});
    const auto apartAnswers = cache->fetch(apart, apartEntries, Signature, Plain, {});
    EXPECT_EQ(closeAnswers[0], stored[0].second);
    EXPECT_FALSE(closeAnswers[1]);
    EXPECT_EQ(apartAnswers[0], stored[0].second);
    EXPECT_EQ(apartAnswers[1], photo("later.jpg"));
    EXPECT_FALSE(apartAnswers[2]);

    // Another object, as another run would, reads what the first one wrote.
    cache.reset();
    cache = openCache();
    EXPECT_EQ(one(*cache, stored[2].first), stored[2].second);
    EXPECT_TRUE(cache->problem().isEmpty()) << cache->problem().toStdString();
}

struct FilterCase {
    const char* situation;
    QString text;
    bool ignoreCase;
    QStringList tagsOfA; // the lines handed back for a.jpg, by tag
    QStringList tagsOfB;
};

class PrefilterTest : public MetadataCacheTest, public ::testing::WithParamInterface<FilterCase> {};

QStringList tagsOf(const std::optional<Lines>& lines) {
    QStringList tags;
    for (const MetadataLine& line : lines.value())
        tags << line.tag;
    return tags;
}

TEST_P(PrefilterTest, HandsBackTheLinesThatMayMatch) {
    auto cache = openCache();
    Lines b = photo("IMG_0002.JPG");
    b[4].value = "Red";                             // b overrides a value that matches in a
    b.push_back({"Owner", decodeBytes("J\xf6rg")}); // a value that is not valid UTF-8
    Lines a = photo("IMG_0001.JPG");
    a.push_back({"Owner", "Jo"});
    cache->store(identity("/a.jpg"), Signature, Plain, a);
    cache->store(identity("/b.jpg"), Signature, Plain, b);

    const FilterCase& c = GetParam();
    const Prefilter filter{c.ignoreCase ? FoldCase(c.text) : c.text, c.ignoreCase};
    const auto answers = cache->lookup({identity("/a.jpg"), identity("/b.jpg")}, Signature, Plain, filter);
    EXPECT_EQ(tagsOf(answers[0]), c.tagsOfA);
    EXPECT_EQ(tagsOf(answers[1]), c.tagsOfB);
}

const QStringList AllTags = {"File Name", "Make", "Camera Model Name", "Date/Time Original", "Colour",
                             "City",      "Owner"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PrefilterTest, ::testing::Values(
    FilterCase{"empty phrase keeps every line",         "",         true,  AllTags,                AllTags},
    FilterCase{"a value both files share",              "canon",    true,  {"Make", "Camera Model Name"},
                                                                           {"Make", "Camera Model Name"}},
    FilterCase{"a value of one file only",              "img_0002", true,  {},                     {"File Name"}},
    FilterCase{"full folding finds sharp s",            "STRASSE",  true,  {"City"},               {"City"}},
    FilterCase{"an overridden shared value is dropped", "blue",     true,  {"Colour"},             {}},
    FilterCase{"the overriding value is kept",          "red",      true,  {},                     {"Colour"}},
    FilterCase{"matching case refuses other case",      "canon",    false, {},                     {}},
    FilterCase{"matching case finds same case",         "IMG_0001", false, {"File Name"},          {}},
    FilterCase{"two values never join into one",       "jpgcanon", true,  {},                     {}},
    FilterCase{"a value with an escaped byte",          decodeBytes("\xf6r"), false, {},           {"Owner"}},
    FilterCase{"a date inside a value",                 "05:01 10", true,  {"Date/Time Original"}, {"Date/Time Original"}}),
    [](const ::testing::TestParamInfo<FilterCase>& row) {
        std::string name = row.param.situation;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });
// clang-format on

// A comparison whose conditions all compare values gets only the lines that satisfy one of them
// on their own tag, whether the value is the layout's or the file's own, short or long, stored as
// UTF-8 or not, and only from files those lines make it find. Words, numbers too small, and
// dates and times under conditions on numbers are left out.
TEST_F(MetadataCacheTest, AComparisonOfValuesGetsOnlyTheLinesThatSatisfyIt) {
    auto cache = openCache();
    const QString longNote = QStringLiteral("900 ") + QString(70, u'x');
    Lines a = photo("IMG_0001.JPG");
    a.insert(a.end(), {{"ISO", "800"},
                       {"Note", longNote},
                       {"Field Of View", "25.1 deg (0.32 m)"},
                       {"Modified", "2019:06:17 14:30:15"},
                       {"Time", "14:30:15"}});
    Lines b = photo("IMG_0002.JPG");
    b.insert(b.end(), {{"ISO", "100"},
                       {"Note", "5 " + QString(70, u'x')},
                       {"Field Of View", "12 " + decodeBytes("\xf6")},
                       {"Modified", "2020:01:02 03:04:05"},
                       {"Time", "09:00:00"}});
    // Lines alike in both keep them one layout, so that b's other values are its own.
    for (const char* tag : {"Owner", "Lens", "Flash", "Software", "Rights", "Mode"}) {
        a.push_back({tag, "Same"});
        b.push_back({tag, "Same"});
    }
    cache->store(identity("/a.jpg"), Signature, Plain, a);
    cache->store(identity("/b.jpg"), Signature, Plain, b);

    auto judged = [&](const QString& phrase) {
        const MatchRule rule = MatchRule::compile(phrase, {.compareValues = true});
        const Prefilter filter = PrefilterFor(rule);
        EXPECT_TRUE(filter.judge) << phrase.toStdString();
        const auto answers =
            cache->lookup({identity("/a.jpg"), identity("/b.jpg")}, Signature, Plain, filter);
        return std::pair{tagsOf(answers[0]), tagsOf(answers[1])};
    };
    using Tags = std::pair<QStringList, QStringList>;
    EXPECT_EQ(judged("> 10"), (Tags{{"ISO", "Note", "Field Of View"}, {"ISO", "Field Of View"}}));
    EXPECT_EQ(judged("ISO >= 800; Field Of View > 20"), (Tags{{"ISO", "Field Of View"}, {}}));
    // Each file satisfies one condition of two: neither is found, and no line is handed on.
    EXPECT_EQ(judged("ISO >= 800; Field Of View < 20"), (Tags{{}, {}}));
    EXPECT_EQ(judged("Note > 100 | 2019-05"), (Tags{{"Date/Time Original", "Note"}, {"Date/Time Original"}}));
    EXPECT_EQ(judged("Make > 1"), (Tags{{}, {}}));
    // Dates and times satisfy no condition on numbers, but one on dates, or on a year.
    EXPECT_EQ(judged("> 2019-06-01"), (Tags{{"Modified"}, {"Modified"}}));
    EXPECT_EQ(judged("Modified = 2020"), (Tags{{}, {"Modified"}}));
}

struct KeyCase {
    const char* situation;
    std::function<void(FileIdentity&, QByteArray&)> change;
    bool found;
};

class KeyTest : public MetadataCacheTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, AnyDifferenceMeansReadAgain) {
    auto cache = openCache();
    const FileIdentity stored = identity("/photos/a.jpg");
    cache->store(stored, Signature, Plain, photo("a.jpg"));
    FileIdentity asked = stored;
    QByteArray signature = Signature;
    GetParam().change(asked, signature);
    EXPECT_EQ(one(*cache, asked, {}, signature).has_value(), GetParam().found);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, KeyTest, ::testing::Values(
    KeyCase{"unchanged",               [](FileIdentity&, QByteArray&) {},                    true},
    KeyCase{"size",                    [](FileIdentity& f, QByteArray&) { f.size++; },       false},
    KeyCase{"modification time",       [](FileIdentity& f, QByteArray&) { f.mtimeNs++; },    false},
    KeyCase{"status change time only", [](FileIdentity& f, QByteArray&) { f.ctimeNs++; },    false},
    KeyCase{"inode",                   [](FileIdentity& f, QByteArray&) { f.inode++; },      false},
    KeyCase{"device",                  [](FileIdentity& f, QByteArray&) { f.device++; },     false},
    KeyCase{"path",                    [](FileIdentity& f, QByteArray&) { f.pathBytes += "x"; }, false},
    KeyCase{"another signature",       [](FileIdentity&, QByteArray& s) { s += " -n"; },     false}),
    [](const ::testing::TestParamInfo<KeyCase>& row) {
        std::string name = row.param.situation;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });
// clang-format on

TEST_F(MetadataCacheTest, DamagedFileIsMovedAsideAndANewOneMade) {
    const QString path = folder.filePath("metadata.sqlite");
    QByteArray noise;
    for (int i = 0; i < 8192; ++i)
        noise.append(char((i * 7919 + 13) % 251));
    test::writeFile(path, noise);

    QString problem;
    auto cache = MetadataCache::open(folder.path(), &problem);
    ASSERT_TRUE(cache) << problem.toStdString();
    EXPECT_TRUE(problem.contains("moved aside")) << problem.toStdString();
    EXPECT_FALSE(problem.contains('\n'));
    QFile aside(path + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), noise);

    cache->store(identity("/a.jpg"), Signature, Plain, photo("a.jpg"));
    EXPECT_EQ(one(*cache, identity("/a.jpg")), photo("a.jpg"));
}

TEST_F(MetadataCacheTest, DamageFoundWhileSearchingGivesMissesAndTheNextRunStartsAnew) {
    {
        auto cache = openCache();
        for (int i = 0; i < 40; ++i)
            cache->store(identity("/p/" + QByteArray::number(i)), Signature, Plain,
                         photo(QString::number(i)));
    }
    // Keep the first page (the header and the list of tables), scramble the rest.
    QFile file(folder.filePath("metadata.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray header = file.read(100);
    ASSERT_EQ(header.size(), 100);
    const int pageSize = quint8(header[16]) << 8 | quint8(header[17]); // 16384: not 1 (64 KiB)
    const qint64 size = file.size();
    ASSERT_GT(size, pageSize * 2);
    file.seek(pageSize);
    file.write(QByteArray(int(size - pageSize), '\x5a'));
    file.close();

    QString problem;
    auto cache = MetadataCache::open(folder.path(), &problem);
    ASSERT_TRUE(cache) << problem.toStdString();
    EXPECT_FALSE(one(*cache, identity("/p/1")));
    EXPECT_TRUE(cache->problem().contains("moved aside")) << cache->problem().toStdString();
    cache->store(identity("/p/1"), Signature, Plain, photo("1"));
    cache->flush();
    EXPECT_FALSE(cache->clear());

    cache = openCache();
    cache->store(identity("/p/1"), Signature, Plain, photo("1"));
    EXPECT_EQ(one(*cache, identity("/p/1")), photo("1"));
}

// A limit on file sizes fails writes the way a full disk does, without needing one.
TEST_F(MetadataCacheTest, AFullDiskDropsTheWritesAndKeepsWhatWasThere) {
    auto cache = openCache();
    cache->store(identity("/kept"), Signature, Plain, photo("kept"));
    cache->flush();
    cache->waitForWrites();
    const QString db = folder.filePath("metadata.sqlite");
    const qint64 now = std::max(QFileInfo(db).size(), QFileInfo(db + "-wal").size());

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit full { rlim_t(now), saved.rlim_max };
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    for (int i = 0; i < 300; ++i) {
        Lines lines = photo(QString::number(i));
        lines.push_back({"Notes", QString(2000, QChar(u'n')) + QString::number(i)});
        cache->store(identity("/lost/" + QByteArray::number(i)), Signature, Plain, lines);
    }
    cache->flush();
    cache->waitForWrites(); // while the limit holds
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_TRUE(cache->problem().contains("not written")) << cache->problem().toStdString();
    EXPECT_FALSE(cache->problem().contains('\n'));
    EXPECT_EQ(one(*cache, identity("/kept")), photo("kept"));
    EXPECT_FALSE(one(*cache, identity("/lost/299")));
    // Nothing more is tried in this run, though there is room again; the next run writes.
    EXPECT_TRUE(cache->problem().contains("nothing more is written")) << cache->problem().toStdString();
    cache->store(identity("/later"), Signature, Plain, photo("later"));
    EXPECT_FALSE(one(*cache, identity("/later")));
    cache->maintain();
    cache->store(identity("/later"), Signature, Plain, photo("later"));
    EXPECT_EQ(one(*cache, identity("/later")), photo("later"));
}

// A cache on a file system of a few hundred kilobytes, run after run, without a reserve. Each run
// fills what room there is; the log must not keep that room from one run to the next, or the cache
// could not even be opened.
TEST_F(MetadataCacheTest, OnANearlyFullDiskEveryRunStillUsesTheCache) {
    test::SmallDisk disk(400);
    if (!disk.isAvailable())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    const QString cacheFolder = privateFolderOn(disk) + "/glimmerine";
    MetadataCache::Options noReserve;
    noReserve.reserveBytes = 0;
    {
        auto cache = MetadataCache::open(cacheFolder, nullptr, noReserve);
        ASSERT_TRUE(cache);
        cache->store(identity("/first"), Signature, Plain, photo("first"));
    }
    int stored = 0;
    for (int run = 0; run < 6; ++run) {
        QString problem;
        auto cache = MetadataCache::open(cacheFolder, &problem, noReserve);
        ASSERT_TRUE(cache) << "run " << run << ": " << problem.toStdString();
        EXPECT_EQ(one(*cache, identity("/first")), photo("first")) << "run " << run;
        for (int i = 0; i < 150; ++i, ++stored) {
            Lines lines = photo(QString::number(stored));
            lines.push_back({"Notes", QString(1500, QChar(u'a' + stored % 26)) + QString::number(stored)});
            cache->store(identity("/p/" + QByteArray::number(stored)), Signature, Plain, lines);
        }
        cache->maintain();
        EXPECT_EQ(QFileInfo(cacheFolder + "/metadata.sqlite-wal").size(), 0) << "run " << run;
    }
}

// The cache leaves the last megabytes of a disk to the user: it stops writing while less than its
// reserve would be left, says so once, and makes no new cache where the reserve is not free.
TEST_F(MetadataCacheTest, ANearlyFullDiskKeepsItsReserveFree) {
    test::SmallDisk disk(8000);
    if (!disk.isAvailable())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    const QString home = privateFolderOn(disk);
    const qint64 reserve = MetadataCache::Options().reserveBytes;
    ASSERT_GE(reserve, 1000000);
    QString problem;
    auto cache = MetadataCache::open(home + "/glimmerine", &problem);
    ASSERT_TRUE(cache) << problem.toStdString();
    for (int i = 0; i < 176; ++i) {
        cache->store(identity("/p/" + QByteArray::number(i)), Signature, Plain, heavy(i));
        if (i % 8 == 7)
            cache->flush();
    }
    cache->maintain();
    EXPECT_GE(freeBytes(disk.path()), reserve);
    problem = cache->problem();
    EXPECT_EQ(problem.count("would be left free"), 1) << problem.toStdString();
    EXPECT_FALSE(problem.contains('\n'));
    EXPECT_EQ(one(*cache, identity("/p/0")), heavy(0));
    EXPECT_FALSE(one(*cache, identity("/p/175")));
    EXPECT_EQ(QFileInfo(home + "/glimmerine/metadata.sqlite-wal").size(), 0);
    cache.reset();

    disk.fill();
    problem.clear();
    EXPECT_FALSE(MetadataCache::open(home + "/another", &problem));
    EXPECT_TRUE(problem.contains("would be left free")) << problem.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home + "/another/metadata.sqlite"));
}

// The disk fills up behind the cache's back, so that the database cannot take in its log: the end
// of the run gives the log's room back all the same, taking the cache's files with it.
TEST_F(MetadataCacheTest, TheLogIsGivenBackWhenTheDiskHasFilledUp) {
    test::SmallDisk disk(2000);
    if (!disk.isAvailable())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    const QString cacheFolder = privateFolderOn(disk) + "/glimmerine";
    MetadataCache::Options noReserve;
    noReserve.reserveBytes = 0;
    auto cache = MetadataCache::open(cacheFolder, nullptr, noReserve);
    ASSERT_TRUE(cache);
    for (int i = 0; i < 20; ++i)
        cache->store(identity("/p/" + QByteArray::number(i)), Signature, Plain, heavy(i));
    cache->flush();
    cache->waitForWrites();
    ASSERT_GT(QFileInfo(cacheFolder + "/metadata.sqlite-wal").size(), 0);
    disk.fill();
    cache->store(identity("/late"), Signature, Plain, heavy(99));
    cache->maintain();
    EXPECT_TRUE(cache->problem().contains("room back")) << cache->problem().toStdString();
    EXPECT_FALSE(cache->problem().contains('\n'));
    EXPECT_FALSE(QFileInfo::exists(cacheFolder + "/metadata.sqlite-wal"));
    EXPECT_FALSE(QFileInfo::exists(cacheFolder + "/metadata.sqlite"));
    EXPECT_GT(freeBytes(disk.path()), 100000);
    EXPECT_FALSE(one(*cache, identity("/p/0")));
    cache.reset();

    ASSERT_TRUE(QFile::remove(disk.filePath(".filler")));
    cache = MetadataCache::open(cacheFolder, nullptr, noReserve);
    ASSERT_TRUE(cache);
    cache->store(identity("/p/0"), Signature, Plain, heavy(0));
    EXPECT_EQ(one(*cache, identity("/p/0")), heavy(0));
}

TEST_F(MetadataCacheTest, EachKindOfReportIsKeptApart) {
    auto cache = openCache();
    const Lines allTags = {{"[IFD0] Make", "Canon"}, {"[IFD0] Make", "Canon"}, {"[Unknown] 0x1234", "7"}};
    cache->store(identity("/a.jpg"), Signature, Plain, photo("a.jpg"));
    cache->store(identity("/a.jpg"), Signature, ReportKind::AllTags, allTags);
    cache->store(identity("/plain-only.jpg"), Signature, Plain, photo("plain-only.jpg"));
    EXPECT_EQ(one(*cache, identity("/a.jpg")), photo("a.jpg"));
    EXPECT_EQ(cache->lookup({identity("/a.jpg")}, Signature, ReportKind::AllTags, {}).front(), allTags);
    EXPECT_FALSE(cache->lookup({identity("/plain-only.jpg")}, Signature, ReportKind::AllTags, {}).front());
}

// A file on a file system that keeps no true change time is read every time: it is not served
// from what was kept before, nor kept now.
TEST_F(MetadataCacheTest, AFileThatIsNotCacheableIsNeitherServedNorStored) {
    auto cache = openCache();
    const FileIdentity trusted = identity("/exfat/a.jpg");
    FileIdentity untrusted = trusted;
    untrusted.cacheable = false;
    cache->store(trusted, Signature, Plain, photo("a.jpg"));
    EXPECT_FALSE(one(*cache, untrusted));
    cache->store(untrusted, Signature, Plain, photo("b.jpg", "Nikon"));
    EXPECT_EQ(one(*cache, trusted), photo("a.jpg"));
}

struct FlipCase {
    const char* situation;
    QByteArray stored; // the bytes of the stored value that get a byte flipped
    QString phrase;    // what the look-up pre-selects for (case ignored)
};

class FlippedByteTest : public MetadataCacheTest, public ::testing::WithParamInterface<FlipCase> {};

// Media corruption: a byte of a stored value flips on the disk. The entry is not served, it is
// dropped, and the file is read again.
TEST_P(FlippedByteTest, IsNotServedAndTheEntryIsDropped) {
    Lines odd = photo("b.jpg");
    odd[1].value = "Zephyrcam-9931";
    {
        auto cache = openCache();
        cache->store(identity("/a.jpg"), Signature, Plain, photo("a.jpg"));
        cache->store(identity("/b.jpg"), Signature, Plain, odd);
    }
    QFile file(folder.filePath("metadata.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(GetParam().stored);
    ASSERT_GE(at, 0);
    ASSERT_EQ(bytes.indexOf(GetParam().stored, at + 1), -1);
    file.seek(at);
    file.write(QByteArray(1, char(bytes[at] ^ 0x02)));
    file.close();

    auto cache = openCache();
    const Prefilter filter{FoldCase(GetParam().phrase), true};
    EXPECT_FALSE(one(*cache, identity("/b.jpg"), filter));
    EXPECT_TRUE(cache->problem().contains("failed its check")) << cache->problem().toStdString();
    EXPECT_EQ(one(*cache, identity("/a.jpg")), photo("a.jpg"));
    cache->flush();
    EXPECT_EQ(cache->find({"/b.jpg"}, Signature, Plain).front(), 0);
    cache->store(identity("/b.jpg"), Signature, Plain, odd);
    EXPECT_EQ(one(*cache, identity("/b.jpg")), odd);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FlippedByteTest, ::testing::Values(
    FlipCase{"in the value as read",         "Zephyrcam-9931", ""},
    FlipCase{"in its case folded copy",      "zephyrcam-9931", "zephyrcam"}),
    [](const ::testing::TestParamInfo<FlipCase>& row) {
        std::string name = row.param.situation;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });
// clang-format on

namespace {

QStringList qtMessages;

void KeepQtMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    qtMessages << message;
}

} // namespace

// The values many entries share are kept compressed; a byte flipped in them is found when they are
// decompressed. It is told once, in the cache's words, and the files are read again and kept anew.
TEST_F(MetadataCacheTest, DamagedSharedValuesAreToldInOurWordsAndTheirFilesReadAgain) {
    {
        auto cache = openCache();
        cache->store(identity("/a.jpg"), Signature, Plain, photo("a.jpg"));
        cache->store(identity("/b.jpg"), Signature, Plain, photo("b.jpg"));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.filePath("metadata.sqlite")).constData(), &db),
              SQLITE_OK);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, lines FROM shapes", -1, &read, nullptr);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    const qint64 id = sqlite3_column_int64(read, 0);
    QByteArray lines(static_cast<const char*>(sqlite3_column_blob(read, 1)), sqlite3_column_bytes(read, 1));
    EXPECT_EQ(sqlite3_step(read), SQLITE_DONE) << "the two files share one shape";
    sqlite3_finalize(read);
    ASSERT_GT(lines.size(), 16);
    lines[lines.size() / 2] = char(lines[lines.size() / 2] ^ 0x10);
    sqlite3_stmt* write = nullptr;
    sqlite3_prepare_v2(db, "UPDATE shapes SET lines=? WHERE id=?", -1, &write, nullptr);
    sqlite3_bind_blob(write, 1, lines.constData(), int(lines.size()), SQLITE_STATIC);
    sqlite3_bind_int64(write, 2, id);
    ASSERT_EQ(sqlite3_step(write), SQLITE_DONE);
    sqlite3_finalize(write);
    sqlite3_close(db);

    auto cache = openCache();
    qtMessages.clear();
    const QtMessageHandler saved = qInstallMessageHandler(KeepQtMessage);
    const auto answers = cache->lookup({identity("/a.jpg"), identity("/b.jpg")}, Signature, Plain, {});
    qInstallMessageHandler(saved);
    EXPECT_FALSE(answers[0]);
    EXPECT_FALSE(answers[1]);
    EXPECT_TRUE(qtMessages.isEmpty()) << qtMessages.join(u'\n').toStdString();
    EXPECT_TRUE(cache->problem().contains("damaged")) << cache->problem().toStdString();
    EXPECT_FALSE(cache->problem().contains('\n'));

    cache->store(identity("/a.jpg"), Signature, Plain, photo("a.jpg"));
    EXPECT_EQ(one(*cache, identity("/a.jpg")), photo("a.jpg"));
}

TEST_F(MetadataCacheTest, NoCacheWhereNoFolderCanBeWritten) {
    const QString blocker = folder.filePath("file-not-folder");
    test::writeFile(blocker, "x");
    QString problem;
    EXPECT_FALSE(MetadataCache::open(blocker + "/glimmerine", &problem));
    EXPECT_TRUE(problem.contains("file-not-folder")) << problem.toStdString();
    EXPECT_FALSE(problem.contains('\n'));

    const QString locked = folder.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(locked));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    {
        test::PermissionChecksApply asUser;
        problem.clear();
        EXPECT_FALSE(MetadataCache::open(locked, &problem));
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_FALSE(problem.contains('\n'));
    }
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}

TEST_F(MetadataCacheTest, DefaultFolderFollowsXdgCacheHome) {
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/var/cache/someone");
    EXPECT_EQ(MetadataCache::defaultFolder(), "/var/cache/someone/glimmerine");
    qputenv("XDG_CACHE_HOME", "relative/is/ignored");
    EXPECT_EQ(MetadataCache::defaultFolder(), QDir::homePath() + "/.cache/glimmerine");
    qputenv("XDG_CACHE_HOME", saved);
}

TEST_F(MetadataCacheTest, ClearForgetsEveryFile) {
    auto cache = openCache();
    cache->store(identity("/a.jpg"), Signature, Plain, photo("a.jpg"));
    ASSERT_TRUE(one(*cache, identity("/a.jpg")));
    EXPECT_TRUE(cache->clear());
    EXPECT_FALSE(one(*cache, identity("/a.jpg")));
    // Shapes known before clearing are written again with the next file that needs them.
    cache->store(identity("/b.jpg"), Signature, Plain, photo("b.jpg"));
    EXPECT_EQ(one(*cache, identity("/b.jpg")), photo("b.jpg"));
    EXPECT_EQ(openCache()->lookup({identity("/b.jpg")}, Signature, Plain, {}).front(), photo("b.jpg"));
}

// A search that is stopped gives up its pass over the keys: nothing found, no problem reported,
// the cache as good as before.
TEST_F(MetadataCacheTest, AFindGivenUpOnFindsNothingAndLeavesTheCacheWhole) {
    auto cache = openCache();
    std::vector<QByteArray> paths;
    for (int i = 0; i < 2000; ++i) {
        const FileIdentity file = identity("/p/" + QByteArray::number(i));
        cache->store(file, Signature, Plain, {{"File Name", QString::number(i)}});
        paths.push_back(file.pathBytes);
    }
    cache->flush();
    std::atomic<bool> cancelled = true;
    const std::vector<qint64> none = cache->find(paths, Signature, Plain, &cancelled);
    EXPECT_EQ(std::count(none.begin(), none.end(), 0), 2000);
    EXPECT_TRUE(cache->problem().isEmpty()) << cache->problem().toStdString();
    cancelled = false;
    const std::vector<qint64> all = cache->find(paths, Signature, Plain, &cancelled);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0), 0);
    EXPECT_EQ(one(*cache, identity("/p/7")), (Lines{{"File Name", "7"}}));
}

// Two programs at once: each writes its own version of the same files and reads them back while
// the other writes. Every answer is one whole version, never a mix, and the file stays sound.
TEST_F(MetadataCacheTest, TwoWritersAtOnceStayRightAndTheFileWhole) {
    constexpr int Files = 700;
    auto version = [](int writer, int i) {
        Lines lines = photo(QStringLiteral("%1.jpg").arg(i));
        lines.push_back({"Writer", QString::number(writer)});
        lines.push_back({"Serial", QStringLiteral("%1-%2").arg(writer).arg(i)});
        return lines;
    };
    std::vector<FileIdentity> files;
    for (int i = 0; i < Files; ++i)
        files.push_back(identity("/shared/" + QByteArray::number(i)));

    std::atomic<int> wrong{0};
    QString problems[2];
    auto work = [&](int writer) {
        auto cache = MetadataCache::open(folder.path(), &problems[writer]);
        if (!cache)
            return;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < Files; ++i)
                cache->store(files[size_t(i)], Signature, Plain, version(writer, i));
            const auto answers = cache->lookup(files, Signature, Plain, {});
            for (int i = 0; i < Files; ++i) {
                const auto& a = answers[size_t(i)];
                if (!a || (*a != version(0, i) && *a != version(1, i)))
                    ++wrong;
            }
        }
        cache->flush();
        problems[writer] += cache->problem();
    };
    std::thread first(work, 0), second(work, 1);
    first.join();
    second.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(problems[0].isEmpty()) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].isEmpty()) << problems[1].toStdString();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.filePath("metadata.sqlite")).constData(), &db),
              SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

// Reads, hands the lines to the cache and goes on: stores come from several threads at once (the
// window's, a command's), past the size of a batch. Every one is kept, none twice or mixed.
TEST_F(MetadataCacheTest, StoresFromSeveralThreadsAreAllWritten) {
    constexpr int Threads = 4, Files = 300;
    auto cache = openCache();
    std::vector<std::thread> storers;
    for (int t = 0; t < Threads; ++t) {
        storers.emplace_back([&cache, t] {
            for (int i = 0; i < Files; ++i) {
                cache->store(identity(QByteArray::number(t) + "/" + QByteArray::number(i)), Signature, Plain,
                             photo(QStringLiteral("%1-%2").arg(t).arg(i)));
                if (i % 100 == 50)
                    cache->flush();
            }
        });
    }
    for (std::thread& storer : storers)
        storer.join();
    std::vector<FileIdentity> all;
    for (int t = 0; t < Threads; ++t)
        for (int i = 0; i < Files; ++i)
            all.push_back(identity(QByteArray::number(t) + "/" + QByteArray::number(i)));
    const auto answers = cache->lookup(all, Signature, Plain, {});
    for (size_t k = 0; k < all.size(); ++k)
        EXPECT_EQ(answers[k], photo(QStringLiteral("%1-%2").arg(k / Files).arg(k % Files))) << k;
    EXPECT_TRUE(cache->problem().isEmpty()) << cache->problem().toStdString();
}

// The end of a run hands its writes over and returns; a look-up right after it, and a store of the
// same file after that, see them in the order they were handed over.
TEST_F(MetadataCacheTest, ALookUpRightAfterTheEndOfARunSeesItsWritesInOrder) {
    auto cache = openCache();
    const FileIdentity file = identity("/photos/a.jpg");
    cache->store(file, Signature, Plain, photo("a.jpg"));
    cache->endRun();
    EXPECT_EQ(one(*cache, file), photo("a.jpg"));
    cache->store(file, Signature, Plain, photo("a.jpg", "Canon EOS R"));
    cache->endRun();
    cache->store(file, Signature, Plain, photo("a.jpg", "Canon EOS R5"));
    EXPECT_EQ(one(*cache, file), photo("a.jpg", "Canon EOS R5"));
    cache.reset();
    EXPECT_EQ(one(*openCache(), file), photo("a.jpg", "Canon EOS R5"));
}

// Another program holds the write lock past the wait: that batch is dropped and said, and the
// writer goes on with what comes next.
TEST_F(MetadataCacheTest, AStoreAfterAWriteThatFailedIsWritten) {
    auto cache = openCache();
    cache->store(identity("/first"), Signature, Plain, photo("first"));
    cache->flush();
    cache->waitForWrites();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(cache->filePath()).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    cache->store(identity("/lost"), Signature, Plain, photo("lost"));
    cache->flush();
    EXPECT_TRUE(cache->problem().contains("not written")) << cache->problem().toStdString();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    cache->store(identity("/after"), Signature, Plain, photo("after"));
    const auto answers =
        cache->lookup({identity("/first"), identity("/lost"), identity("/after")}, Signature, Plain, {});
    EXPECT_EQ(answers[0], photo("first"));
    EXPECT_FALSE(answers[1]);
    EXPECT_EQ(answers[2], photo("after"));
}

class PruneTest : public MetadataCacheTest {
protected:
    qint64 now = 20000 * 86400LL; // a day number far from zero
    MetadataCache::Options options(qint64 limit = qint64(1) << 30) {
        MetadataCache::Options o;
        o.sizeLimitBytes = limit;
        o.now = [this] { return now; };
        return o;
    }
    static Lines bulky(int i) {
        Lines lines = photo(QStringLiteral("%1.jpg").arg(i));
        lines.push_back({"Notes", QString(3000, QChar(u'a' + i % 26)) + QString::number(i)});
        return lines;
    }
};

TEST_F(PruneTest, OldestGoBeyondTheSizeLimitAtMostOnceADay) {
    // The empty tables alone take a few hundred kilobytes of pages: the files' own must exceed
    // the limit by far.
    constexpr int Files = 200;
    constexpr qint64 Limit = 512 * 1024;
    auto cache = openCache(options(Limit));
    for (int i = 0; i < Files; ++i) {
        cache->store(identity("/p/" + QByteArray::number(i)), Signature, Plain, bulky(i));
        cache->flush();
        now += 3600; // one an hour, so that some share a day
    }
    now += 86400;
    EXPECT_TRUE(cache->maintain());
    EXPECT_FALSE(cache->maintain()); // once a day

    std::vector<FileIdentity> all;
    for (int i = 0; i < Files; ++i)
        all.push_back(identity("/p/" + QByteArray::number(i)));
    const auto answers = cache->lookup(all, Signature, Plain, {});
    int firstKept = Files;
    for (int i = 0; i < Files; ++i) {
        if (answers[size_t(i)]) {
            firstKept = std::min(firstKept, i);
            EXPECT_EQ(*answers[size_t(i)], bulky(i));
        } else {
            EXPECT_LT(i, firstKept) << "a newer file went before an older one";
        }
    }
    EXPECT_GT(firstKept, 0);
    EXPECT_LT(firstKept, Files);

    cache.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.filePath("metadata.sqlite")).constData(), &db),
              SQLITE_OK);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_LE(QFileInfo(folder.filePath("metadata.sqlite")).size(), Limit);
}

// Closing the cache right after a run ended, while a connection of this same process is inside a
// read: the writer still writes the run's files and prunes, without waiting on that reader.
TEST_F(PruneTest, ClosingFinishesTheQueuedWritesAndPruningBesideAnOpenRead) {
    auto cache = openCache(options());
    cache->store(identity("/forgotten"), Signature, Plain, photo("forgotten"));
    cache->flush();
    now += 100 * 86400LL;
    cache->store(identity("/new"), Signature, Plain, photo("new"));
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(cache->filePath()).constData(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM entries", nullptr, nullptr, nullptr),
              SQLITE_OK);
    cache->endRun();
    cache.reset();
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    cache = openCache(options());
    const auto answers = cache->lookup({identity("/new"), identity("/forgotten")}, Signature, Plain, {});
    EXPECT_EQ(answers[0], photo("new"));
    EXPECT_FALSE(answers[1]);
    EXPECT_FALSE(cache->maintain()) << "pruned once today already";
}

TEST_F(PruneTest, FilesNotSeenForNinetyDaysGo) {
    auto cache = openCache(options());
    cache->store(identity("/seen"), Signature, Plain, photo("seen"));
    cache->store(identity("/forgotten"), Signature, Plain, photo("forgotten"));
    cache->flush();
    now += 80 * 86400LL;
    ASSERT_TRUE(one(*cache, identity("/seen")));
    now += 20 * 86400LL;
    EXPECT_TRUE(cache->maintain());
    const auto answers = cache->lookup({identity("/seen"), identity("/forgotten")}, Signature, Plain, {});
    EXPECT_TRUE(answers[0]);
    EXPECT_FALSE(answers[1]);
}

} // namespace
