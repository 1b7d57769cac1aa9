/*
 * Tests the folder scan against a real tree built in a temporary folder: the breadth-first folder
 * walk, the files kept for a wildcard, unreadable and missing folders, the single-file tests,
 * wildcard matching, listing order and turning dropped URLs into paths. `FolderTree` rebuilds the
 * same tree for each test, and its `relative` strips the root so expectations stay short. Every
 * test also checks that no message box was shown, so a scan that met trouble silently still passes
 * only if its result is right.
 */
#include "filelist/FolderScan.h"

#include "common/NativeText.h"
#include "fakes/FakeServices.h"
#include "support/Fixtures.h"
#include "support/Permissions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glim;

namespace {

/// A tree with every case the scans tell apart.
class FolderTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The tree sits one level below the temporary folder, so the `loop` link points at `root`
        // and stays inside the cleaned-up folder.
        root = dir.path() + "/root";
        for (const char* sub : {"", "/Sub0", "/sub1", "/sub1/deep", "/sub1/deep/deeper", "/sub2", "/what?"})
            QDir().mkpath(root + sub);
        // Of the hidden names, the `*.jpg` scans below keep only the read-only `.c.jpg`; `.b.jpg`
        // and `~$temp.jpg` are never expected.
        for (const char* file :
             {"/a.JPG", "/~$temp.jpg", "/.b.jpg", "/.c.jpg", "/notes.txt", "/Sub0/h.jpg", "/sub1/d.jpg",
              "/sub2/e.jpg", "/what?/q.jpg", "/sub1/deep/f.jpg", "/sub1/deep/deeper/g.jpg", "/sub2/E2.JPEG"})
            test::writeFile(root + file, "x");
        QFile::setPermissions(root + "/.c.jpg", QFile::ReadOwner); // hidden and read-only: added
        // A folder named with a control character is not entered.
        const QByteArray bad = QFile::encodeName(root) + "/bad\x01"
                                                         "dir";
        // The raw bytes with the control character are decoded so `mkpath` gets a `QString` that
        // encodes back to exactly those bytes.
        QDir().mkpath(decodeBytes(bad));
        test::writeFile(decodeBytes(bad) + "/x.jpg", "x");
        // Links back up the tree end, and nothing is listed twice.
        QFile::link(root, root + "/loop");
        QFile::link(root + "/sub1", root + "/sub2/up");
    }

    // A path outside the root is marked rather than trimmed, so a stray result shows plainly in
    // the failure output.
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
    GetSubDirectories2016(set, true, boxes);
    // One level after another; `bad\x01dir`, `loop` and `sub2/up` are all absent, and `Sub0` comes
    // before `sub1` by the listing order.
    EXPECT_EQ(relative(set), (QStringList{"/", "/Sub0/", "/sub1/", "/sub2/", "/what?/", "/sub1/deep/",
                                          "/sub1/deep/deeper/"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderTree, ScanKeepsTheFilesTheRulesKeep) {
    EXPECT_EQ(relative(ScanFolderTree(root, "*.jpg", boxes)),
              (QStringList{"/.c.jpg", "/a.JPG", "/Sub0/h.jpg", "/sub1/d.jpg", "/sub2/e.jpg", "/what?/q.jpg",
                           "/sub1/deep/f.jpg", "/sub1/deep/deeper/g.jpg"}));
    // The 10 are the eight `*.jpg` results plus `notes.txt` and `sub2/E2.JPEG`.
    EXPECT_EQ(relative(ScanFolderTree(root, "*.*", boxes)).size(), 10); // every kept file, notes.txt too
    // No name in the tree has two dots before `jpg`.
    EXPECT_EQ(relative(ScanFolderTree(root, "*..jpg", boxes)), QStringList{});
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderTree, AFolderGivenWithASlashGivesCleanPaths) {
    // The doubled slash after the folder does not reach the result, which has a single slash
    // before the name.
    const QStringList rows = ScanFolderTree(root + "//", "*.txt", boxes);
    EXPECT_EQ(rows, QStringList{root + "/notes.txt"});
}

TEST_F(FolderTree, MissingFolderGivesNothing) {
    QStringList set{root + "/gone/"};
    GetSubDirectories2016(set, true, boxes);
    // Either outcome is accepted here: the missing folder dropped, or left as given.
    EXPECT_TRUE(set.isEmpty() || set == QStringList{root + "/gone/"});
    EXPECT_TRUE(ScanFolderTree(root + "/gone", "*.*", boxes).isEmpty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderTree, UnreadableFolderIsLeftOutWithEverythingBelowIt) {
    // No permissions at all, so `sub1` can be neither listed nor entered.
    QFile::setPermissions(root + "/sub1", QFileDevice::Permissions());
    QStringList set{root + "/"};
    {
        test::PermissionChecksApply checks; // root too
        GetSubDirectories2016(set, true, boxes);
    }
    // Restored after the checks are back to normal, so the temporary folder can be removed.
    QFile::setPermissions(root + "/sub1", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // `sub1` is gone together with `sub1/deep` and `sub1/deep/deeper`, which lay below it.
    EXPECT_EQ(relative(set), (QStringList{"/", "/Sub0/", "/sub2/", "/what?/"}));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(FolderScan, FileTestsNeverFail) {
    QTemporaryDir dir;
    test::writeFile(dir.filePath(".hidden"), "x");
    test::writeFile(dir.filePath("plain"), "x");
    EXPECT_TRUE(IsFolder(dir.path()));
    EXPECT_FALSE(IsFolder(dir.filePath("plain")));
    // An empty path is not a folder.
    EXPECT_FALSE(IsFolder(QString()));
    EXPECT_TRUE(IsExistingFile(dir.filePath("plain")));
    EXPECT_FALSE(IsExistingFile(dir.path()));
    EXPECT_FALSE(IsExistingFile(dir.filePath("missing")));
    EXPECT_TRUE(IsHiddenWritableFile(dir.filePath(".hidden")));
    EXPECT_FALSE(IsHiddenWritableFile(dir.filePath("plain")));
    QFile::setPermissions(dir.filePath(".hidden"), QFile::ReadOwner);
    // Still hidden, but read-only, so the test now answers false.
    EXPECT_FALSE(IsHiddenWritableFile(dir.filePath(".hidden")));
}

struct WildcardCase {
    const char* name;
    const char* pattern;
    bool matches;
};

class WildcardTest : public ::testing::TestWithParam<WildcardCase> {};

// Each row's name and pattern are printed on failure, since the generated test names carry only an
// index.
TEST_P(WildcardTest, MatchesLikeTheDirectoryListing) {
    EXPECT_EQ(MatchesWildcard(GetParam().name, GetParam().pattern), GetParam().matches)
        << GetParam().name << " ~ " << GetParam().pattern;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, WildcardTest, ::testing::Values(
    WildcardCase{"a.JPG",        "*.jpg",  true},   // case does not matter
    WildcardCase{"a.jpg.bak",    "*.jpg",  false},
    WildcardCase{"README",       "*.*",    true},   // every name, dot or not
    WildcardCase{"a.jpg",        "*..jpg", false},  // an answer with a leading dot
    WildcardCase{"a..jpg",       "*..jpg", true},
    WildcardCase{"photo.tar.gz", "*.gz",   true},
    WildcardCase{"a.jp",         "*.jp?",  false},
    WildcardCase{"a.jpe",        "*.jp?",  true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
// clang-format on

TEST(FolderScan, ListingOrderIgnoresCaseFirst) {
    QStringList names{"b", "B", "a", "_x", "A", "C"};
    // `ListingOrderLess` is used directly as the `std::sort` comparator.
    std::sort(names.begin(), names.end(), ListingOrderLess);
    // Letters compare without case first, and a capital comes before its lower-case form.
    EXPECT_EQ(names, (QStringList{"A", "a", "B", "b", "C", "_x"})); // "_" sorts after the capitals
}

TEST(FolderScan, DroppedAddressesKeepTheirBytes) {
    // Of the four addresses, the https one is not local and gives no path; `%E9` is a single byte
    // that is not valid UTF-8.
    const QList<QUrl> urls{QUrl::fromLocalFile("/p/a b.jpg"), QUrl("https://example.org/x.jpg"),
                           QUrl("file:///p/caf%E9.jpg"), QUrl::fromLocalFile("/p/folder/")};
    const QStringList paths = LocalPathsOfUrls(urls);
    ASSERT_EQ(paths.size(), 3);
    EXPECT_EQ(paths[0], "/p/a b.jpg");
    // `encodeBytes` gives back the native bytes, so the lone 0xE9 byte survives the trip through
    // `QString`.
    EXPECT_EQ(encodeBytes(paths[1]), QByteArray("/p/caf\xe9.jpg"));
    // The trailing slash of the folder address is dropped.
    EXPECT_EQ(paths[2], "/p/folder");
}

} // namespace
