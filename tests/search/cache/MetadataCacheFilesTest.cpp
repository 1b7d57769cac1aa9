// SPDX-License-Identifier: GPL-3.0-or-later
// What the cache finds on disk before it opens its database: links, other users' files, other
// programs' databases, caches of earlier Glimmerines, and the permissions of what it makes.
#include "search/cache/MetadataCache.h"
#include "support/Fixtures.h"
#include "support/ScratchFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace glim;

namespace {

using Lines = MetadataCache::Lines;

const QByteArray Signature = "exiftool 12.57 | | config 0";
constexpr uid_t OtherUser = 4321;

FileIdentity identity(const QByteArray& path) {
    return {path, 2049, 77, 100, 1700000000'000000001, 1700000000'000000002};
}

const Lines Report = {
    {"File Name", "a.jpg"}, {"Make", "Canon"}, {"GPS Position", "46 deg 1' N, 7 deg 44' E"}};

void Exec(const QByteArray& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

qint64 Integer(const QByteArray& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    const qint64 value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return value;
}

// Another program's database: tables with the names our cache uses, and a row of its own.
const char* const OtherDatabase =
    "CREATE TABLE meta(key TEXT, value TEXT); INSERT INTO meta VALUES('owner', 'ledger');"
    "CREATE TABLE entries(id INTEGER PRIMARY KEY, amount INTEGER);"
    "INSERT INTO entries VALUES(1, 250);";

// What a file-system entry is, for telling whether it was left untouched.
std::string Describe(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return "nothing";
    std::string what = std::to_string(st.st_mode) + " uid " + std::to_string(st.st_uid);
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = ::readlink(path.constData(), target, sizeof target);
        what += " -> " + std::string(target, size_t(std::max<ssize_t>(n, 0)));
    } else if (S_ISREG(st.st_mode)) {
        QFile file(QFile::decodeName(path));
        file.open(QIODevice::ReadOnly);
        what += " " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex().toStdString();
    }
    return what;
}

std::map<std::string, std::string> Snapshot(const QByteArray& folder) {
    std::map<std::string, std::string> all;
    for (const QString& name :
         QDir(QFile::decodeName(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        all[name.toStdString()] = Describe(folder + '/' + QFile::encodeName(name));
    return all;
}

class CacheFilesTest : public ::testing::Test {
protected:
    QByteArray cacheFolder() const { return m_scratch.nativePath() + "/glimmerine"; }
    QByteArray cachePath() const { return cacheFolder() + "/metadata.sqlite"; }
    QByteArray outside() const { return m_scratch.nativePath() + "/elsewhere"; }

    void SetUp() override {
        ASSERT_TRUE(m_scratch.isValid());
        ASSERT_EQ(::mkdir(cacheFolder().constData(), 0700), 0);
        ASSERT_EQ(::mkdir(outside().constData(), 0700), 0);
    }

    std::unique_ptr<MetadataCache> open(QString* problem) {
        return MetadataCache::open(QFile::decodeName(cacheFolder()), problem);
    }

    test::ScratchFolder m_scratch;
};

struct PlaceCase {
    const char* situation;
    const char* name; // what stands in the way: the cache file or one of its journals
    std::function<void(const QByteArray& path, const QByteArray& outside)> make;
};

class WhatStandsInPlaceTest : public CacheFilesTest, public ::testing::WithParamInterface<PlaceCase> {};

// Whatever stands there is moved aside as it is, nothing outside the folder is touched, and the
// cache works on this run and every later one.
TEST_P(WhatStandsInPlaceTest, IsMovedAsideUntouchedAndTheCacheWorksOnEveryRun) {
    const QByteArray path = cacheFolder() + '/' + GetParam().name;
    GetParam().make(path, outside());
    const std::string before = Describe(path);
    const auto outsideBefore = Snapshot(outside());

    QString problem;
    auto cache = open(&problem);
    ASSERT_TRUE(cache) << problem.toStdString();
    EXPECT_TRUE(problem.contains("moved aside")) << problem.toStdString();
    EXPECT_FALSE(problem.contains('\n'));
    cache->store(identity("/a.jpg"), Signature, ReportKind::Plain, Report);
    cache->maintain();
    cache.reset();

    const QByteArray aside = cacheFolder() + "/metadata.sqlite.damaged" +
                             QByteArray(GetParam().name).mid(int(qstrlen("metadata.sqlite")));
    EXPECT_EQ(Describe(aside), before);
    EXPECT_EQ(Snapshot(outside()), outsideBefore);
    struct stat st {};
    ASSERT_EQ(::lstat(cachePath().constData(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    for (int run = 0; run < 2; ++run) {
        problem.clear();
        cache = open(&problem);
        ASSERT_TRUE(cache) << problem.toStdString();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_EQ(cache->lookup({identity("/a.jpg")}, Signature, ReportKind::Plain, {}).front(), Report);
        cache->maintain();
    }
}

void MakeOtherDatabase(const QByteArray& path) {
    Exec(path, OtherDatabase);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, WhatStandsInPlaceTest, ::testing::Values(
    PlaceCase{"a link to another database", "metadata.sqlite", [](const QByteArray& p, const QByteArray& o) {
        MakeOtherDatabase(o + "/ledger.sqlite");
        ASSERT_EQ(::symlink((o + "/ledger.sqlite").constData(), p.constData()), 0); }},
    PlaceCase{"a dangling link", "metadata.sqlite", [](const QByteArray& p, const QByteArray& o) {
        ASSERT_EQ(::symlink((o + "/not-yet").constData(), p.constData()), 0); }},
    PlaceCase{"another user's empty file", "metadata.sqlite", [](const QByteArray& p, const QByteArray&) {
        test::writeRawFile(p);
        ASSERT_EQ(::chown(p.constData(), OtherUser, OtherUser), 0); }},
    PlaceCase{"another program's database", "metadata.sqlite", [](const QByteArray& p, const QByteArray&) {
        MakeOtherDatabase(p); }},
    PlaceCase{"a folder", "metadata.sqlite", [](const QByteArray& p, const QByteArray&) {
        ASSERT_EQ(::mkdir(p.constData(), 0700), 0); }},
    PlaceCase{"a FIFO", "metadata.sqlite", [](const QByteArray& p, const QByteArray&) {
        ASSERT_EQ(::mkfifo(p.constData(), 0600), 0); }},
    PlaceCase{"a folder as its log", "metadata.sqlite-wal", [](const QByteArray& p, const QByteArray&) {
        ASSERT_EQ(::mkdir(p.constData(), 0700), 0); }},
    PlaceCase{"a link as its log", "metadata.sqlite-wal", [](const QByteArray& p, const QByteArray& o) {
        ASSERT_EQ(::symlink((o + "/log").constData(), p.constData()), 0); }},
    PlaceCase{"a FIFO as its shared memory", "metadata.sqlite-shm", [](const QByteArray& p, const QByteArray&) {
        ASSERT_EQ(::mkfifo(p.constData(), 0600), 0); }}),
    [](const ::testing::TestParamInfo<PlaceCase>& row) {
        std::string name = row.param.situation;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });
// clang-format on

// The tables every earlier Glimmerine made, with no mark but its schema version.
TEST_F(CacheFilesTest, ACacheOfAnEarlierGlimmerineIsRebuiltInPlace) {
    Exec(cachePath(),
         "PRAGMA journal_mode=WAL;"
         "CREATE TABLE signatures(id INTEGER PRIMARY KEY AUTOINCREMENT, bytes BLOB UNIQUE);"
         "CREATE TABLE shapes(id INTEGER PRIMARY KEY AUTOINCREMENT, tags_hash INTEGER, lines BLOB);"
         "CREATE INDEX shapes_by_tags ON shapes(tags_hash);"
         "CREATE TABLE entries(id INTEGER PRIMARY KEY, path BLOB UNIQUE, sig INTEGER, dev INTEGER,"
         " ino INTEGER, size INTEGER, mtime INTEGER, ctime INTEGER, seen INTEGER, shape INTEGER);"
         "CREATE TABLE bodies(id INTEGER PRIMARY KEY, raw BLOB, folded BLOB);"
         "CREATE TABLE meta(key TEXT PRIMARY KEY, value INTEGER);"
         "INSERT INTO entries(path) VALUES(x'2f612e6a7067');"
         "PRAGMA user_version=2;");
    QString problem;
    auto cache = open(&problem);
    ASSERT_TRUE(cache) << problem.toStdString();
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    cache->store(identity("/a.jpg"), Signature, ReportKind::Plain, Report);
    EXPECT_EQ(cache->lookup({identity("/a.jpg")}, Signature, ReportKind::Plain, {}).front(), Report);
    cache.reset();
    EXPECT_EQ(Describe(cachePath() + ".damaged"), "nothing");
    EXPECT_EQ(Integer(cachePath(), "PRAGMA application_id"), 0x476c6d72);
    EXPECT_EQ(Integer(cachePath(), "SELECT count(*) FROM entries"), 1);
}

// Whatever the umask, what the cache makes is the user's alone, and a folder of the user's that
// others could read is closed to them.
TEST_F(CacheFilesTest, FilesAreTheUsersAloneAndTheFolderIsClosedToOthers) {
    ASSERT_EQ(::chmod(cacheFolder().constData(), 0755), 0);
    const mode_t saved = ::umask(0);
    QString problem;
    auto cache = open(&problem);
    ::umask(saved);
    ASSERT_TRUE(cache) << problem.toStdString();
    cache->store(identity("/a.jpg"), Signature, ReportKind::Plain, Report);
    cache->flush();
    cache->waitForWrites();

    struct stat st {};
    ASSERT_EQ(::stat(cacheFolder().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    for (const char* name : {"/metadata.sqlite", "/metadata.sqlite-wal", "/metadata.sqlite-shm"}) {
        ASSERT_EQ(::stat((cacheFolder() + name).constData(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

// An earlier cache made open to others is closed to them.
TEST_F(CacheFilesTest, AnExistingCacheOpenToOthersIsClosed) {
    auto cache = open(nullptr);
    ASSERT_TRUE(cache);
    cache.reset();
    ASSERT_EQ(::chmod(cachePath().constData(), 0644), 0);
    cache = open(nullptr);
    ASSERT_TRUE(cache);
    struct stat st {};
    ASSERT_EQ(::stat(cachePath().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CacheFilesTest, AFolderOfAnotherUserIsNotUsed) {
    ASSERT_EQ(::chown(cacheFolder().constData(), OtherUser, OtherUser), 0);
    QString problem;
    EXPECT_FALSE(open(&problem));
    EXPECT_TRUE(problem.contains("another user")) << problem.toStdString();
    EXPECT_TRUE(Snapshot(cacheFolder()).empty());
}

// The folder is found through a link, as ~/.cache often is; the cache opens under its real path.
TEST_F(CacheFilesTest, AFolderReachedThroughALinkIsUsed) {
    const QByteArray link = m_scratch.nativePath() + "/link";
    ASSERT_EQ(::symlink(cacheFolder().constData(), link.constData()), 0);
    QString problem;
    auto cache = MetadataCache::open(QFile::decodeName(link), &problem);
    ASSERT_TRUE(cache) << problem.toStdString();
    EXPECT_EQ(cache->filePath(), QFile::decodeName(cachePath()));
    cache->store(identity("/a.jpg"), Signature, ReportKind::Plain, Report);
    EXPECT_EQ(cache->lookup({identity("/a.jpg")}, Signature, ReportKind::Plain, {}).front(), Report);
}

struct FolderCase {
    const char* situation;
    mode_t homeMode; // the folder that holds the cache folder
    uid_t homeOwner; // 0: the user's (root's, as the tests run)
    bool link;       // the cache folder is a link to a folder elsewhere
    uid_t linkOwner;
    bool used;
};

class WhereTheFolderStandsTest : public ::testing::Test, public ::testing::WithParamInterface<FolderCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scratch.isValid());
        ASSERT_EQ(::mkdir(home().constData(), 0700), 0);
        ASSERT_EQ(::mkdir(target().constData(), 0755), 0);
        // A folder of the user's that is none of the cache's business, with a file named as ours.
        test::writeRawFile(target() + "/metadata.sqlite", "the user's own");
        test::writeRawFile(target() + "/notes.txt", "kept");
    }
    QByteArray home() const { return m_scratch.nativePath() + "/home"; }
    QByteArray folder() const { return home() + "/glimmerine"; }
    QByteArray target() const { return m_scratch.nativePath() + "/documents"; }

    test::ScratchFolder m_scratch;
};

// Whoever can write to the folder that holds the cache folder could put a link in its place and
// have any folder of the user's closed to the user's group and written into. A link is followed
// only when the user (or root) made it in a folder no other user can change; and --clear-cache's
// removal of the files makes the same checks.
TEST_P(WhereTheFolderStandsTest, IsUsedOnlyWhereNoOtherUserCanChangeIt) {
    const FolderCase& c = GetParam();
    if (c.link) {
        ASSERT_EQ(::symlink(target().constData(), folder().constData()), 0);
        ASSERT_EQ(::lchown(folder().constData(), c.linkOwner, c.linkOwner), 0);
    } else {
        ASSERT_EQ(::mkdir(folder().constData(), 0700), 0);
    }
    ASSERT_EQ(::chmod(home().constData(), c.homeMode), 0);
    ASSERT_EQ(::chown(home().constData(), c.homeOwner, c.homeOwner), 0);
    const auto targetBefore = Snapshot(target());
    const std::string folderBefore = Describe(folder());
    struct stat st {};
    ASSERT_EQ(::stat(target().constData(), &st), 0);
    const mode_t targetMode = st.st_mode;

    QString problem;
    auto cache = MetadataCache::open(QFile::decodeName(folder()), &problem);
    EXPECT_EQ(bool(cache), c.used) << problem.toStdString();
    if (!c.used) {
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_FALSE(problem.contains('\n'));
        EXPECT_FALSE(MetadataCache::removeFiles(QFile::decodeName(folder()), &problem));
        EXPECT_FALSE(problem.isEmpty());
        EXPECT_EQ(Snapshot(target()), targetBefore);
        EXPECT_EQ(Describe(folder()), folderBefore);
        ASSERT_EQ(::stat(target().constData(), &st), 0);
        EXPECT_EQ(st.st_mode, targetMode);
        return;
    }
    if (!c.link)
        return;
    // The user's own link leads to the user's own choice of folder, which the cache then uses.
    cache->store(identity("/a.jpg"), Signature, ReportKind::Plain, Report);
    EXPECT_EQ(cache->lookup({identity("/a.jpg")}, Signature, ReportKind::Plain, {}).front(), Report);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, WhereTheFolderStandsTest, ::testing::Values(
    FolderCase{"a link of another user's",                       0700,  0,         true,  OtherUser, false},
    FolderCase{"the user's link where others can write",         0777,  0,         true,  0,         false},
    FolderCase{"a folder where others can write",                0777,  0,         false, 0,         false},
    FolderCase{"a folder where the group can write",             0770,  0,         false, 0,         false},
    FolderCase{"a folder in another user's folder",              0755,  OtherUser, false, 0,         false},
    FolderCase{"the user's link in the user's own folder",       0755,  0,         true,  0,         true},
    FolderCase{"the user's link where the sticky bit guards it", 01777, 0,         true,  0,         true},
    FolderCase{"a folder where the sticky bit guards it",        01777, 0,         false, 0,         true}),
    [](const ::testing::TestParamInfo<FolderCase>& row) {
        std::string name = row.param.situation;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });
// clang-format on

// For a cache that cannot be opened, --clear-cache removes its files: the database, its journals
// and the set moved aside, links among them, and nothing else in the folder or outside it.
TEST_F(CacheFilesTest, RemovingTheFilesTakesTheCachesOwnAndNothingElse) {
    {
        auto cache = open(nullptr);
        ASSERT_TRUE(cache);
        cache->store(identity("/a.jpg"), Signature, ReportKind::Plain, Report);
        cache->flush(); // the log stays while the cache is open
        cache->waitForWrites();
        test::writeRawFile(cachePath() + ".damaged", "an older set");
        test::writeRawFile(outside() + "/shared-memory", "elsewhere");
        ASSERT_EQ(
            ::symlink((outside() + "/shared-memory").constData(), (cachePath() + ".damaged-shm").constData()),
            0);
        test::writeRawFile(cacheFolder() + "/notes.txt", "kept");
        ASSERT_EQ(::mkdir((cachePath() + "-journal").constData(), 0700), 0);
        const auto outsideBefore = Snapshot(outside());

        QString problem;
        EXPECT_TRUE(MetadataCache::removeFiles(QFile::decodeName(cacheFolder()), &problem))
            << problem.toStdString();
        std::map<std::string, std::string> left = Snapshot(cacheFolder());
        EXPECT_EQ(left.size(), 2u);
        EXPECT_TRUE(left.count("notes.txt"));
        EXPECT_TRUE(left.count("metadata.sqlite-journal")); // a folder: none of ours
        EXPECT_EQ(Snapshot(outside()), outsideBefore);
    }
    EXPECT_TRUE(MetadataCache::removeFiles(QFile::decodeName(outside() + "/never-made")));
}

} // namespace
