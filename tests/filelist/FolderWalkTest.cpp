// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/FolderWalk.h"

#include "common/NativeText.h"
#include "fakes/FakeServices.h"
#include "support/Fixtures.h"
#include "support/Permissions.h"

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace glim;

namespace {

/// A tree with every case the scans tell apart.
class FolderTree : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.path() + "/root";
        for (const char* sub : {"", "/Sub0", "/Sub0/alpha", "/sub1", "/sub1/deep", "/sub1/deep/deeper",
                                "/sub2", "/sub2/zeta", "/what?"})
            QDir().mkpath(root + sub);
        for (const char* file :
             {"/a.JPG", "/~$temp.jpg", "/.b.jpg", "/.c.jpg", "/notes.txt", "/Sub0/h.jpg", "/sub1/d.jpg",
              "/sub2/e.jpg", "/what?/q.jpg", "/sub1/deep/f.jpg", "/sub1/deep/deeper/g.jpg", "/sub2/E2.JPEG"})
            test::writeFile(root + file, "x");
        QFile::setPermissions(root + "/.c.jpg", QFile::ReadOwner); // hidden and read-only: added
        // A folder named with a control character is not entered.
        const QByteArray bad = QFile::encodeName(root) + "/bad\x01"
                                                         "dir";
        QDir().mkpath(decodeBytes(bad));
        test::writeFile(decodeBytes(bad) + "/x.jpg", "x");
        // Links back up the tree end, and nothing is listed twice.
        QFile::link(root, root + "/loop");
        QFile::link(root + "/sub1", root + "/sub2/up");
    }

    QStringList relative(const QStringList& paths) {
        QStringList out;
        for (const QString& p : paths)
            out << (p.startsWith(root) ? p.mid(root.size()) : "OUTSIDE:" + p);
        return out;
    }

    QTemporaryDir dir;
    QString root;
    test::FakeMessageBoxes boxes;
};

TEST_F(FolderTree, WalkIsBreadthFirstInListingOrder) {
    QStringList set{root + "/"};
    ListFolderTree(set, true, boxes);
    // Each level after the one above it, in parent order and then in listing order; the links
    // back up the tree ("loop", "sub2/up") reach folders already in and add nothing.
    EXPECT_EQ(relative(set), (QStringList{"/", "/Sub0/", "/sub1/", "/sub2/", "/what?/", "/Sub0/alpha/",
                                          "/sub1/deep/", "/sub2/zeta/", "/sub1/deep/deeper/"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderTree, ScanKeepsTheFilesTheRulesKeep) {
    EXPECT_EQ(relative(ScanFolderTree(root, "*.jpg", boxes)),
              (QStringList{"/.c.jpg", "/a.JPG", "/Sub0/h.jpg", "/sub1/d.jpg", "/sub2/e.jpg", "/what?/q.jpg",
                           "/sub1/deep/f.jpg", "/sub1/deep/deeper/g.jpg"}));
    EXPECT_EQ(relative(ScanFolderTree(root, "*.*", boxes)).size(), 10); // every kept file, notes.txt too
    EXPECT_EQ(relative(ScanFolderTree(root, "*..jpg", boxes)), QStringList{});
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderTree, BatchesComeInTheScansOrderWithoutTouchingTheEventLoopAndStopEndsThem) {
    // The walk runs on a thread of its own: nothing the window has queued may run inside it.
    bool handledMidway = false;
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver, [&] { handledMidway = true; }, Qt::QueuedConnection);
    QStringList delivered;
    ScanFolderTree(root, "*.*", boxes, [&](const QStringList& batch) {
        EXPECT_FALSE(batch.isEmpty());
        delivered << batch;
    });
    EXPECT_FALSE(handledMidway);
    EXPECT_EQ(delivered, ScanFolderTree(root, "*.*", boxes));

    const WalkStop stop{true};
    int batches = 0;
    ScanFolderTree(
        root, "*.*", boxes, [&](const QStringList&) { ++batches; }, &stop);
    EXPECT_EQ(batches, 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderTree, AFolderGivenWithASlashGivesCleanPaths) {
    const QStringList rows = ScanFolderTree(root + "//", "*.txt", boxes);
    EXPECT_EQ(rows, QStringList{root + "/notes.txt"});
}

TEST_F(FolderTree, MissingFolderGivesNothing) {
    // A given entry that is no folder is passed over, not dropped: it stays as given, with
    // nothing found under it.
    QStringList set{root + "/gone/"};
    ListFolderTree(set, true, boxes);
    EXPECT_EQ(set, QStringList{root + "/gone/"});
    EXPECT_TRUE(ScanFolderTree(root + "/gone", "*.*", boxes).isEmpty());
    EXPECT_TRUE(boxes.shown.empty());
}

void makeSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    ASSERT_LT(size_t(native.size()), sizeof address.sun_path) << "temporary folder too deep for a socket";
    std::memcpy(address.sun_path, native.constData(), native.size());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

TEST_F(FolderTree, OnlyRegularFilesAreListedLinksFollowed) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/sub2/pipe.jpg").constData(), 0644), 0);
    makeSocket(root + "/sub2/socket.jpg");
    QFile::link("/dev/null", root + "/sub2/device.jpg");
    QFile::link(root + "/sub2/pipe.jpg", root + "/sub2/pipe-link.jpg");
    QFile::link(root + "/sub1/d.jpg", root + "/sub2/linked.jpg");
    QFile::link(root + "/sub2/gone.jpg", root + "/sub2/dangling.jpg");

    EXPECT_EQ(GetFilesInFolder(root + "/sub2", "*.*"), (QStringList{"e.jpg", "E2.JPEG", "linked.jpg"}));
    EXPECT_EQ(
        relative(ScanFolderTree(root, "*.jpg", boxes)),
        (QStringList{"/.c.jpg", "/a.JPG", "/Sub0/h.jpg", "/sub1/d.jpg", "/sub2/e.jpg", "/sub2/linked.jpg",
                     "/what?/q.jpg", "/sub1/deep/f.jpg", "/sub1/deep/deeper/g.jpg"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderTree, FilesOfAFolderThatCanBeListedButNotEnteredAreLeftOut) {
    QFile::setPermissions(root + "/sub1", QFile::ReadOwner);
    QStringList rows;
    QStringList set{root + "/"};
    {
        test::PermissionChecksApply checks; // root too
        struct stat st {};
        if (::stat(QFile::encodeName(root + "/sub1/d.jpg").constData(), &st) == 0) {
            QFile::setPermissions(root + "/sub1", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GTEST_SKIP() << "this process passes permission checks even with its overrides lowered";
        }
        rows = ScanFolderTree(root, "*.jpg", boxes);
        ListFolderTree(set, true, boxes);
    }
    QFile::setPermissions(root + "/sub1", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(relative(rows),
              (QStringList{"/.c.jpg", "/a.JPG", "/Sub0/h.jpg", "/sub2/e.jpg", "/what?/q.jpg"}));
    // The folder itself could be read, so it stays; what lies below it cannot be reached.
    EXPECT_EQ(relative(set),
              (QStringList{"/", "/Sub0/", "/sub1/", "/sub2/", "/what?/", "/Sub0/alpha/", "/sub2/zeta/"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(FolderScan, FilesWhosePathReachesThePathLimitAreLeftOut) {
    // Folders of long names bring the folder path so close to the limit that 200 bytes are left
    // for a file's name: one name fits, a longer one makes the full path reach the limit.
    QTemporaryDir dir;
    QString folder = dir.path();
    const auto lastNameSize = [&] { return PathLimitBytes - 200 - encodeBytes(folder).size() - 2; };
    while (lastNameSize() > 255)
        folder += u'/' + QString(250, u'n');
    folder += u'/' + QString(lastNameSize(), u'l');
    ASSERT_TRUE(QDir().mkpath(folder));
    const qsizetype room = PathLimitBytes - (encodeBytes(folder).size() + 1); // bytes left for a name
    ASSERT_EQ(room, 200);
    const QByteArray fits = QByteArray(room - 1, 'f'); // the path is one byte short of the limit
    const QByteArray reaches = QByteArray(room, 'r');  // the path is exactly at the limit
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (const QByteArray& name : {fits, reaches})
        ::close(::openat(fd, name.constData(), O_WRONLY | O_CREAT, 0644));

    test::FakeMessageBoxes boxes;
    const QStringList rows = ScanFolderTree(dir.path(), "*.*", boxes);
    ::unlinkat(fd, reaches.constData(), 0); // its path is too long for the temporary folder's clean-up
    ::close(fd);
    EXPECT_EQ(rows, QStringList{folder + u'/' + QString::fromLatin1(fits)});
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderTree, UnreadableFolderIsLeftOutWithEverythingBelowIt) {
    QFile::setPermissions(root + "/sub1", QFileDevice::Permissions());
    QStringList set{root + "/"};
    {
        test::PermissionChecksApply checks; // root too
        ListFolderTree(set, true, boxes);
    }
    QFile::setPermissions(root + "/sub1", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(relative(set),
              (QStringList{"/", "/Sub0/", "/sub2/", "/what?/", "/Sub0/alpha/", "/sub2/zeta/"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(FolderScan, FileTestsNeverFail) {
    QTemporaryDir dir;
    test::writeFile(dir.filePath(".hidden"), "x");
    test::writeFile(dir.filePath("plain"), "x");
    EXPECT_TRUE(IsFolder(dir.path()));
    EXPECT_FALSE(IsFolder(dir.filePath("plain")));
    EXPECT_FALSE(IsFolder(QString()));
    EXPECT_TRUE(IsHiddenWritableFile(dir.filePath(".hidden")));
    EXPECT_FALSE(IsHiddenWritableFile(dir.filePath("plain")));
    QFile::setPermissions(dir.filePath(".hidden"), QFile::ReadOwner);
    EXPECT_FALSE(IsHiddenWritableFile(dir.filePath(".hidden")));
}

struct WildcardCase {
    const char* situation;
    const char* name;
    const char* pattern;
    bool matches;
};

// What the test listing shows for the row, so that ctest's names stay readable and stable.
void PrintTo(const WildcardCase& row, std::ostream* os) {
    *os << row.situation;
}

class WildcardTest : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(WildcardTest, MatchesLikeTheDirectoryListing) {
    EXPECT_EQ(MatchesWildcard(GetParam().name, GetParam().pattern), GetParam().matches)
        << GetParam().name << " ~ " << GetParam().pattern;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, WildcardTest, ::testing::Values(
    WildcardCase{"CaseDoesNotMatter",            "a.JPG",        "*.jpg",  true},
    WildcardCase{"TheEndingMustEndTheName",      "a.jpg.bak",    "*.jpg",  false},
    WildcardCase{"StarDotStarTakesNamesWithoutDot","README",     "*.*",    true},
    WildcardCase{"LeadingDotAnswerNeedsTwoDots", "a.jpg",        "*..jpg", false},
    WildcardCase{"TwoDotsInARowMatchTwoDots",    "a..jpg",       "*..jpg", true},
    WildcardCase{"StarSpansEarlierDots",         "photo.tar.gz", "*.gz",   true},
    WildcardCase{"QuestionMarkNeedsACharacter",  "a.jp",         "*.jp?",  false},
    WildcardCase{"QuestionMarkTakesOne",         "a.jpe",        "*.jp?",  true}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

TEST(FolderScan, ListingOrderIgnoresCaseFirst) {
    QTemporaryDir dir;
    for (const char* name : {"b", "B", "a", "_x", "A", "C"})
        test::writeFile(dir.filePath(name), "x");
    test::FakeMessageBoxes boxes;
    QStringList names;
    for (const QString& path : ScanFolderTree(dir.path(), "*.*", boxes))
        names << path.mid(dir.path().size() + 1);
    EXPECT_EQ(names, (QStringList{"A", "a", "B", "b", "C", "_x"})); // "_" sorts after the capitals
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(FolderScan, DroppedAddressesKeepTheirBytes) {
    const QList<QUrl> urls{QUrl::fromLocalFile("/p/a b.jpg"), QUrl("https://example.org/x.jpg"),
                           QUrl("file:///p/caf%E9.jpg"), QUrl::fromLocalFile("/p/folder/")};
    const QStringList paths = LocalPathsOfUrls(urls);
    ASSERT_EQ(paths.size(), 3);
    EXPECT_EQ(paths[0], "/p/a b.jpg");
    EXPECT_EQ(encodeBytes(paths[1]), QByteArray("/p/caf\xe9.jpg"));
    EXPECT_EQ(paths[2], "/p/folder");
}

} // namespace
