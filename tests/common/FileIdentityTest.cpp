// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileIdentity.h"

#include "common/NativeText.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statfs.h>

using namespace glim;

namespace {

class FileIdentityTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
};

// Status-change times tick with the kernel's coarse clock: repeat until the next tick.
bool putModificationTimeBack(const QByteArray& path, const struct stat& before) {
    // The timer caps the retries at 10 seconds, so a change time that never moves cannot hang the
    // test.
    QElapsedTimer guard;
    guard.start();
    // Writing back the earlier access and modification times still changes the file's status, so
    // its change time moves to the next clock tick.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    struct stat after {};
    // Each failed pass means the write landed in the same coarse tick as before, so it is
    // repeated.
    do {
        if (::utimensat(AT_FDCWD, path.constData(), times, 0) != 0 || ::stat(path.constData(), &after) != 0)
            return false;
    } while (after.st_ctim.tv_sec == before.st_ctim.tv_sec &&
             after.st_ctim.tv_nsec == before.st_ctim.tv_nsec && guard.elapsed() < 10000);
    // The result is true only if the change time really moved. It is false on timeout and on any
    // failure of utimensat or stat.
    return after.st_ctim.tv_nsec != before.st_ctim.tv_nsec || after.st_ctim.tv_sec != before.st_ctim.tv_sec;
}

TEST_F(FileIdentityTest, IdentifyFileSeesChangesOnDisk) {
    // The name starts with a dash and holds an apostrophe, a space and a raw byte, and pathBytes
    // must match it byte for byte.
    const QByteArray path = QFile::encodeName(folder.path()) + "/-it's \xff.jpg";
    test::writeRawFile(path, "12345");
    const auto first = IdentifyFile(decodeBytes(path));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pathBytes, path);
    EXPECT_EQ(first->size, 5);
    // Identifying the untouched file again gives an identity equal to the first one.
    EXPECT_EQ(IdentifyFile(decodeBytes(path)), first);

    // A tool that rewrites a file in place and puts its modification time back.
    struct stat before {};
    ASSERT_EQ(::stat(path.constData(), &before), 0);
    ASSERT_TRUE(putModificationTimeBack(path, before));
    const auto touched = IdentifyFile(decodeBytes(path));
    ASSERT_TRUE(touched);
    // The modification time is the same but the change time is new, so the rewrite shows only in
    // ctimeNs.
    EXPECT_EQ(touched->mtimeNs, first->mtimeNs);
    EXPECT_NE(touched->ctimeNs, first->ctimeNs);

    test::writeRawFile(path, "123456");
    // Rewriting the content changes the size from 5 to 6.
    EXPECT_EQ(IdentifyFile(decodeBytes(path))->size, 6);

    // A relative path is keyed by where it really is.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // The relative name is resolved against the current folder, which gives the absolute bytes.
    EXPECT_EQ(IdentifyFile(decodeBytes("-it's \xff.jpg"))->pathBytes, path);
    QDir::setCurrent(saved);

    EXPECT_FALSE(IdentifyFile(folder.filePath("missing.jpg")));
    // A folder has no identity, just like a missing file.
    EXPECT_FALSE(IdentifyFile(folder.path())); // a folder is not a file to read
    ::unlink(path.constData());                // QTemporaryDir cannot name it to remove it
}

TEST_F(FileIdentityTest, IdentifyFilesAgreesWithIdentifyFileInTheListsOrder) {
    QDir(folder.path()).mkpath("sub");
    test::writeFile(folder.filePath("a.jpg"), "a");
    test::writeFile(folder.filePath("sub/b.jpg"), "bb");
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder.path());
    // The paths are absolute, relative, missing, a folder, one using .., empty text, and the root.
    const QStringList kinds = {folder.filePath("a.jpg"),
                               "sub/b.jpg",
                               folder.filePath("missing.jpg"),
                               folder.filePath("sub"),
                               folder.filePath("sub/../a.jpg"),
                               "",
                               "/"};
    // Folders alternate so that the folder handle is swapped again and again.
    QStringList paths;
    // 9000 entries cycle through the 7 kinds, so each kind repeats at every seventh position.
    for (int i = 0; i < 9000; ++i)
        paths << kinds[i % kinds.size()];
    const auto identities = IdentifyFiles(paths);
    QDir::setCurrent(saved);
    ASSERT_EQ(identities.size(), size_t(paths.size()));
    // Each kind is identified alone with the same current folder as the batch, then compared with
    // positions i, i+7, i+14 and so on.
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        QDir::setCurrent(folder.path());
        const auto expected = IdentifyFile(kinds[i]);
        QDir::setCurrent(saved);
        for (qsizetype k = i; k < paths.size(); k += kinds.size())
            ASSERT_EQ(identities[size_t(k)], expected) << kinds[i].toStdString() << " at " << k;
    }
    // Index 0 is the existing a.jpg, index 1 is the two-byte relative sub/b.jpg, and index 2 is
    // missing.
    EXPECT_TRUE(identities[0]);
    EXPECT_EQ(identities[1]->size, 2);
    EXPECT_FALSE(identities[2]);
}

TEST_F(FileIdentityTest, SaysWhyAFileHasNoIdentity) {
    // The error starts at -1, so the checks that expect 0 prove that IdentifyFile wrote it.
    int error = -1;
    EXPECT_FALSE(IdentifyFile(folder.filePath("missing.jpg"), &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(IdentifyFile(folder.path(), &error));
    EXPECT_EQ(error, 0); // there, but not a regular file
    test::writeFile(folder.filePath("a.jpg"), "a");
    EXPECT_TRUE(IdentifyFile(folder.filePath("a.jpg"), &error));
    EXPECT_EQ(error, 0);
}

// The scratch folder's own file system keeps true times: its files are cacheable, one by one and
// in a list, which asks each device once.
TEST_F(FileIdentityTest, FilesOnAFileSystemWithTrueTimesAreCacheable) {
    struct statfs fs {};
    ASSERT_EQ(::statfs(QFile::encodeName(folder.path()).constData(), &fs), 0);
    // The test is skipped rather than failed when the temporary folder's file system is not
    // trusted.
    if (!KeepsTrustworthyTimes(qint64(fs.f_type)))
        GTEST_SKIP() << "the temporary folder is on a file system without true times";
    test::writeFile(folder.filePath("a.jpg"), "a");
    EXPECT_TRUE(IdentifyFile(folder.filePath("a.jpg"))->cacheable);
    // A one-file list must give the same cacheable answer as the single call.
    EXPECT_TRUE(IdentifyFiles({folder.filePath("a.jpg")}).front()->cacheable);
}

struct FileSystemCase {
    const char* situation;
    qint64 type; // statfs f_type
    bool trusted;
};

class FileSystemTypeTest : public ::testing::TestWithParam<FileSystemCase> {};

// Each case checks a file system type value against the expected trust answer.
TEST_P(FileSystemTypeTest, OnlyFileSystemsThatKeepAChangeTimeAreTrusted) {
    EXPECT_EQ(KeepsTrustworthyTimes(GetParam().type), GetParam().trusted);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FileSystemTypeTest, ::testing::Values(
    FileSystemCase{"ext4",                         0xef53,     true},
    FileSystemCase{"btrfs",                        0x9123683e, true},
    FileSystemCase{"xfs",                          0x58465342, true},
    FileSystemCase{"tmpfs",                        0x01021994, true},
    FileSystemCase{"nfs",                          0x6969,     true},
    FileSystemCase{"vfat and msdos",               0x4d44,     false},
    FileSystemCase{"exfat",                        0x2011bab0, false},
    FileSystemCase{"ntfs",                         0x5346544e, false},
    FileSystemCase{"ntfs3",                        0x7366746e, false},
    FileSystemCase{"fuseblk and every other fuse", 0x65735546, false}),
    [](const ::testing::TestParamInfo<FileSystemCase>& row) {
        // Spaces become underscores because gtest parameter names may contain only letters, digits
        // and underscores.
        std::string name = row.param.situation;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });
// clang-format on

} // namespace
