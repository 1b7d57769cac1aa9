// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/readers/DumpParser.h"

#include "search/readers/TextFiles.h"
#include "support/Fixtures.h"
#include "support/Situation.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glim;

namespace {

struct CutCase {
    const char* situation;
    QString dump;
    std::vector<MetadataLine> lines;
};

// gtest picks up this overload to print a failing parameter, so a failure is labelled by the row's
// situation rather than by its dump text.
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.situation;
}

class CutDumpTest : public ::testing::TestWithParam<CutCase> {};

// The whole vector is compared, so the count, order, tags and values of the lines must all match.
// The second row shows that the version and Directory lines are dropped, and so is a Comment line
// whose value only contains the word Directory.
TEST_P(CutDumpTest, CutsLinesIntoTagAndValue) {
    EXPECT_EQ(CutDumpIntoLines(GetParam().dump), GetParam().lines);
}

using L = MetadataLine;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CutDumpTest, ::testing::Values(
    CutCase{"inner colons of a date are kept",
            "Date/Time Original              : 2019:05:01 10:22:33\n",
            {L{"Date/Time Original", "2019:05:01 10:22:33"}}},
    CutCase{"version and Directory lines, Directory inside a value",
            "ExifTool Version Number         : 12.57\nDirectory                       : /home/a\n"
            "Comment                         : see the Directory listing\nMake                            : Canon\n",
            {L{"Make", "Canon"}}},
    CutCase{"a line ending in its colon gives an empty value",
            "Copyright                       :\n",
            {L{"Copyright", ""}}},
    CutCase{"no colon is skipped, a leading colon gives an empty tag",
            "just words\n: orphan value\n",
            {L{"", "orphan value"}}},
    CutCase{"CR LF ends lines like LF",
            "Make : Canon\r\nModel : EOS\r\n",
            {L{"Make", "Canon"}, L{"Model", "EOS"}}},
    CutCase{"a lone CR stays inside the line, tabs are not trimmed",
            "Comment : one\rtwo\t\nLast : x",
            {L{"Comment", "one\rtwo\t"}, L{"Last", "x"}}},
    CutCase{"the text of a zero-length dump yields nothing",
            "empty file",
            {}},
    CutCase{"empty lines are skipped",
            "\n\nMake : Nikon\n\n",
            {L{"Make", "Nikon"}}}),
    test::SituationName());
// clang-format on

TEST(ReadTextFile, EncodingsAndSpecialCases) {
    // The file is not written yet, so this first read is of a missing file and must give the null
    // QString.
    QTemporaryDir dir;
    const QString path = dir.filePath("dump.txt");
    EXPECT_EQ(ReadTextFile(path), QString()); // missing

    // A zero-length file reads as the text "empty file", which differs from the null string that a
    // missing file gives.
    test::writeFile(path, {});
    EXPECT_EQ(ReadTextFile(path), QStringLiteral("empty file"));

    // These are 10 bytes: the FF FE mark, then each of M, a, k and e followed by a zero byte. They
    // decode as UTF-16 little-endian, and the mark stays in the text as U+FEFF.
    test::writeFile(path, QByteArray("\xFF\xFEM\0a\0k\0e\0", 10)); // UTF-16 LE with byte-order mark
    EXPECT_EQ(ReadTextFile(path), QString(QChar(0xFEFF)) + "Make");

    // The bytes FE 4D 00 61 00 pair up little-endian as 0x4DFE and 0x6100. The lone trailing 00
    // yields no character.
    test::writeFile(path, QByteArray("\xFEM\0a\0", 5)); // first byte 0xFE, no mark: still UTF-16
    QString expected;
    expected += QChar(0x4DFE); // 0xFE 'M'
    expected += QChar(0x6100); // '\0' 'a'
    EXPECT_EQ(ReadTextFile(path), expected);

    // Other files decode as UTF-8: C3 A9 gives é, and the stray FF becomes the replacement
    // character U+FFFD.
    test::writeFile(path, "Caf\xc3\xa9 \xff!");
    EXPECT_EQ(ReadTextFile(path), QStringLiteral("Café \uFFFD!"));
}

TEST(WriteTextFile, ReplacesTheFileWithUtf8AndNoLineEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dump.sh");
    test::writeFile(path, "old content that is longer");
    WriteTextFile(QStringLiteral("'tool' 'café'"), path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The longer old content is gone entirely, é is written as C3 A9, and no newline is appended.
    EXPECT_EQ(f.readAll(), QByteArray("'tool' 'caf\xc3\xa9'"));
    // A path whose folder does not exist makes WriteTextFile throw.
    EXPECT_THROW(WriteTextFile("x", dir.filePath("missing/dump.sh")), std::exception);
}

TEST(DeleteFileQuiet, DeletesAndNeverComplains) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dump.txt");
    test::writeFile(path, "x");
    // The test passes only if none of the three calls throws: deleting a file, deleting it again
    // once it is gone, and deleting a null path.
    DeleteFileQuiet(path);
    EXPECT_FALSE(QFile::exists(path));
    DeleteFileQuiet(path); // already gone
    DeleteFileQuiet(QString());
}

} // namespace
