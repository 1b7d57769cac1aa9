// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileHelpers.h"

#include "common/NativeText.h"
#include "support/Situation.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace glim;

namespace {

// An existing file and an existing folder both count. Empty text, a missing name and a path that
// runs through a regular file do not.
TEST(FileExists, FilesFoldersAndFailures) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.jpg");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FileExists(dir.filePath("missing.jpg")));
    EXPECT_FALSE(FileExists(file + "/under-a-file"));
}

TEST(FileExists, NameThatIsNotUtf8) {
    QTemporaryDir dir;
    const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.jpg";
    // The file is created with raw open on the byte path, since a name whose bytes are not valid
    // UTF-8 cannot be given as ordinary text.
    const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // FileExists gets only the decoded text and must reach the same bytes on disk.
    EXPECT_TRUE(FileExists(decodeBytes(raw)));
}

// One case: the input path and the name expected after the last forward slash.
struct NameCase {
    const char* situation;
    const char* path;
    const char* name;
};

class FileNameFromPathTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameFromPathTest, TakesTheTextAfterTheLastSlash) {
    // Only a forward slash splits the path. A path ending in one, or the root, gives empty text,
    // and a backslash path comes back whole.
    EXPECT_EQ(FileNameFromPath(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().name));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FileNameFromPathTest, ::testing::Values(
    NameCase{"ordinary path",                 "/home/ann/test/1.txt", "1.txt"},
    NameCase{"no folder",                     "photo.jpg",            "photo.jpg"},
    NameCase{"ends in a separator",           "/home/ann/",           ""},
    NameCase{"a backslash is a name character", "C:\\test\\1.txt",  "C:\\test\\1.txt"},
    NameCase{"the root",                      "/",                    ""},
    NameCase{"empty text",                    "",                     ""}),
    test::SituationName());
// clang-format on

struct CollapseCase {
    const char* situation;
    const char* in;
    const char* out;
};

class RemoveDoubleBackslashesTest : public ::testing::TestWithParam<CollapseCase> {};

TEST_P(RemoveDoubleBackslashesTest, CollapsesRunsOfSlashes) {
    // Each run of two or more forward slashes collapses to one, even at the start:
    // ////srv//s//a.jpg becomes /srv/s/a.jpg, while backslashes and a lone slash stay.
    EXPECT_EQ(RemoveDoubleBackslashes(QString::fromUtf8(GetParam().in)), QString::fromUtf8(GetParam().out));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RemoveDoubleBackslashesTest, ::testing::Values(
    CollapseCase{"folder ending in a slash plus name", "/photos//a.jpg",    "/photos/a.jpg"},
    CollapseCase{"leading run included",               "////srv//s//a.jpg", "/srv/s/a.jpg"},
    CollapseCase{"the root chosen as folder",          "//a.jpg",           "/a.jpg"},
    CollapseCase{"nothing to do",                      "/a/b.jpg",          "/a/b.jpg"},
    CollapseCase{"backslashes are name characters",    "a\\\\b",            "a\\\\b"},
    CollapseCase{"empty text",                         "",                  ""},
    CollapseCase{"the root alone",                     "/",                 "/"}),
    test::SituationName());
// clang-format on

TEST(HasBadCharacters, ControlCharactersOnly) {
    // Tab and the code points 127 and 159 are flagged, but 160 is not, and neither is ASCII
    // punctuation or a non-ASCII letter.
    EXPECT_FALSE(HasBadCharacters(QString()));
    EXPECT_FALSE(HasBadCharacters(QStringLiteral("what?")));
    EXPECT_FALSE(HasBadCharacters(QStringLiteral("Ünïcode ★")));
    EXPECT_TRUE(HasBadCharacters(QStringLiteral("a\tb")));
    EXPECT_TRUE(HasBadCharacters(QString(QChar(127))));
    EXPECT_TRUE(HasBadCharacters(QString(QChar(159))));
    EXPECT_FALSE(HasBadCharacters(QString(QChar(160))));
}

TEST(NativeText, InvalidBytesRoundTrip) {
    QByteArray all;
    // The input holds every byte value from 1 to 255, so every single byte must survive decoding
    // and encoding.
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    all += "caf\xc3\xa9 \xf0\x9f\x93\xb7 \xc0\xaf \xed\xa0\x80"; // valid, emoji, overlong, surrogate
    const QString text = decodeBytes(all);
    // Encoding the decoded text gives back exactly the input bytes, including the ones that are
    // not valid UTF-8.
    EXPECT_EQ(encodeBytes(text), all);
    EXPECT_TRUE(holdsEscapedBytes(text));
    // Valid UTF-8 decodes to plain text that holds no escaped bytes.
    EXPECT_FALSE(holdsEscapedBytes(decodeBytes("caf\xc3\xa9")));
    EXPECT_EQ(decodeBytes("caf\xc3\xa9"), QStringLiteral("café"));
    // The display form writes the undecodable byte as a lower-case backslash-x hex escape between
    // the letters.
    EXPECT_EQ(displayEscaped(decodeBytes("a\xffz")), QStringLiteral("a\\xffz"));
}

} // namespace
