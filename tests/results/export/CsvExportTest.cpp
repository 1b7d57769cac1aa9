// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/export/CsvExport.h"

#include "common/NativeText.h"
#include "results/ResultTable.h"
#include "support/QtPrinters.h"
#include "support/Situation.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// Checks how CsvRecord, JsonLine, WriteCsv and WriteJsonLines turn result rows into bytes. A table
// of CsvRow cases feeds one parameterized test that fixes the path and the tag and compares only
// the third field. The cases cover quoting, doubled quotes, a leading apostrophe before
// formula-like starts, and signed numbers that stay bare. Other tests write a three-row table into
// a QBuffer and compare the whole output. A device on which every write fails must make both
// writers return false.
struct CsvRow {
    // Text naming the case when gtest prints the parameter.
    const char* situation;
    QString value;
    QByteArray field;
};

// gtest prints a parameter with this overload, so a failing case is shown by its situation text
// instead of raw struct bytes.
void PrintTo(const CsvRow& row, std::ostream* os) {
    *os << row.situation;
}

class CsvFields : public ::testing::TestWithParam<CsvRow> {};

TEST_P(CsvFields, QuotesOnlyWhatNeedsIt) {
    // Every record ends in CRLF, and only the value field varies between cases.
    EXPECT_EQ(CsvRecord(u"/p/a.jpg", u"Comment", GetParam().value),
              "/p/a.jpg,Comment," + GetParam().field + "\r\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CsvFields, ::testing::Values(
    CsvRow{"plain text stays bare",            "Canon EOS 5D",       "Canon EOS 5D"},
    CsvRow{"a comma is quoted",                "forest, autumn",     "\"forest, autumn\""},
    CsvRow{"quotes are doubled",               "the \"old\" harbour", "\"the \"\"old\"\" harbour\""},
    CsvRow{"a line feed is quoted",            "one\ntwo",           "\"one\ntwo\""},
    CsvRow{"a carriage return is quoted",      "one\rtwo",           "\"one\rtwo\""},
    CsvRow{"a formula is made text",           "=cmd|'/C calc'!A0",  "'=cmd|'/C calc'!A0"},
    CsvRow{"a quoted formula keeps its quote inside", "=HYPERLINK(\"http://x\",\"y\")",
                                                                     "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
    CsvRow{"a leading at sign is made text",   "@SUM(A1)",           "'@SUM(A1)"},
    CsvRow{"a leading TAB is made text",       "\tx",                "'\tx"},
    CsvRow{"a leading CR is made text and quoted", "\rx",            "\"'\rx\""},
    CsvRow{"a negative number stays a number", "-5",                 "-5"},
    CsvRow{"a signed fraction stays a number", "+0.7",               "+0.7"},
    CsvRow{"a signed exponent stays a number", "-1.5E-3",            "-1.5E-3"},
    CsvRow{"a signed point fraction stays a number", "-.5",          "-.5"},
    CsvRow{"a signed ratio is made text",      "-1/3",               "'-1/3"},
    CsvRow{"file modes are made text",         "-rw-r--r--",         "'-rw-r--r--"},
    CsvRow{"a sign alone is made text",        "+",                  "'+"},
    CsvRow{"an exponent without digits is made text", "-5e",         "'-5e"},
    CsvRow{"an equals sign further on stays", "a=b",                 "a=b"},
    CsvRow{"a semicolon and a tab stay bare",  "a;b\tc",             "a;b\tc"},
    CsvRow{"an apostrophe and blanks stay bare", " it's ",           " it's "},
    CsvRow{"an empty value is an empty field", "",                   ""},
    CsvRow{"letters beyond ASCII are UTF-8",   "Zürich",             "Z\xc3\xbcrich"}),
    test::SituationName());
// clang-format on

TEST(CsvExport, PathsAndTagsAreFieldsLikeValues) {
    // A path with a comma and quotes is quoted with its quotes doubled, while a bracketed tag with
    // a blank is written bare.
    EXPECT_EQ(CsvRecord(u"/photos/a,b \"x\".jpg", u"[IFD0] Make", u"Canon"),
              QByteArray("\"/photos/a,b \"\"x\"\".jpg\",[IFD0] Make,Canon\r\n"));
    // The file is UTF-8: a byte of a name that is not becomes U+FFFD, a valid pair stays.
    EXPECT_EQ(CsvRecord(decodeBytes("/p/\xff\xf0\x9f\x93\xb7.jpg"), u"Make", u"Canon"),
              QByteArray("/p/\xef\xbf\xbd\xf0\x9f\x93\xb7.jpg,Make,Canon\r\n"));
    // The apostrophe guard covers paths and tags too: a leading - or + that does not begin a
    // number is made text, while +12 stays a number.
    EXPECT_EQ(CsvRecord(u"-rw-r--r--", u"+Tag", u"+12"), QByteArray("'-rw-r--r--,'+Tag,+12\r\n"));
    // JSON Lines keeps the byte as its escape, for Python's os.fsencode to turn back.
    EXPECT_EQ(JsonLine(decodeBytes("/p/\xff.jpg"), u"Make", u"Canon"),
              QByteArray("{\"path\":\"/p/\\udcff.jpg\",\"tag\":\"Make\",\"value\":\"Canon\"}\n"));
}

// Rows a and c are ticked and b is not. Row c's value holds a comma and quotes, so it must be
// quoted in CSV and escaped in JSON.
PlainResultTable sampleTable() {
    return PlainResultTable({{"/p/a.jpg", "Make", "Canon", true},
                             {"/p/b.jpg", "Make", "Nikon", false},
                             {"/p/c.jpg", "Keywords", "alps, \"meadow\"", true}});
}

TEST(CsvExport, WritesTheHeaderAndTheTickedRows) {
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(WriteCsv(sampleTable(), buffer));
    // The header comes first, then only the ticked rows a and c; the unticked b is left out.
    EXPECT_EQ(buffer.data(), QByteArray("Image,Metadata Tag,Value\r\n"
                                        "/p/a.jpg,Make,Canon\r\n"
                                        "/p/c.jpg,Keywords,\"alps, \"\"meadow\"\"\"\r\n"));
}

TEST(CsvExport, WritesTheTickedRowsAsJsonLines) {
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(WriteJsonLines(sampleTable(), buffer));
    // JSON Lines has no header line, each object ends with a bare LF, and the quotes inside a
    // value become backslash escapes.
    EXPECT_EQ(buffer.data(), QByteArray("{\"path\":\"/p/a.jpg\",\"tag\":\"Make\",\"value\":\"Canon\"}\n"
                                        "{\"path\":\"/p/c.jpg\",\"tag\":\"Keywords\",\"value\":\"alps, "
                                        "\\\"meadow\\\"\"}\n"));
    // A line feed in a value becomes backslash and n, so each record stays on one line.
    EXPECT_EQ(JsonLine(u"/p/a.jpg", u"Comment", u"one\ntwo"),
              QByteArray("{\"path\":\"/p/a.jpg\",\"tag\":\"Comment\",\"value\":\"one\\ntwo\"}\n"));
}

TEST(CsvExport, ADeviceThatRefusesWritesIsReported) {
    QFile full(QStringLiteral("/dev/full")); // every write fails: no space left
    // Unbuffered, so each write reaches the device at once and fails there instead of waiting in a
    // buffer.
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Both writers must notice the failed write and return false. The same open device serves both
    // calls.
    EXPECT_FALSE(WriteCsv(sampleTable(), full));
    EXPECT_FALSE(WriteJsonLines(sampleTable(), full));
}

} // namespace
