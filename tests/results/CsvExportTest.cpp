/*
 * Checks the CSV and JSON Lines export of result rows. CsvRecord builds one path, tag and value
 * record ended by CRLF, quoting a field only when it holds a comma, a double quote, a CR or an LF,
 * and doubling the quotes inside it. WriteCsv and WriteJsonLines write the ticked rows of a table
 * to a QIODevice, the CSV one after a header, and return false when the device refuses writes.
 * Values come out as UTF-8, while a path decoded by decodeBytes comes out as its own file system
 * bytes.
 */
#include "results/CsvExport.h"

#include "common/NativeText.h"
#include "results/ResultTable.h"
#include "support/QtPrinters.h"
#include "support/Situation.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// One row: a value in, and the third field expected out.
struct CsvRow {
    const char* situation;
    QString value;
    QByteArray field;
};

void PrintTo(const CsvRow& row, std::ostream* os) {
    *os << row.situation;
}

class CsvFields : public ::testing::TestWithParam<CsvRow> {};

// Path and tag stay plain, so only the value's field varies. Formula-like text, semicolons, tabs,
// apostrophes and surrounding blanks are all written bare.
TEST_P(CsvFields, QuotesOnlyWhatNeedsIt) {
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
    CsvRow{"a leading equals sign stays as it is", "=SUM(A1:A9)",    "=SUM(A1:A9)"},
    CsvRow{"a semicolon and a tab stay bare",  "a;b\tc",             "a;b\tc"},
    CsvRow{"an apostrophe and blanks stay bare", " it's ",           " it's "},
    CsvRow{"an empty value is an empty field", "",                   ""},
    CsvRow{"letters beyond ASCII are UTF-8",   "Zürich",             "Z\xc3\xbcrich"}),
    test::SituationName());
// clang-format on

TEST(CsvExport, PathsAndTagsAreFieldsLikeValues) {
    // Path and tag follow the same rule: the comma and quotes make the path quoted with doubled
    // quotes, while "[IFD0] Make" has only brackets and a space and stays bare.
    EXPECT_EQ(CsvRecord(u"/photos/a,b \"x\".jpg", u"[IFD0] Make", u"Canon"),
              QByteArray("\"/photos/a,b \"\"x\"\".jpg\",[IFD0] Make,Canon\r\n"));
    // A name that is not UTF-8 is written as the file system's own bytes.
    EXPECT_EQ(CsvRecord(decodeBytes("/p/\xff.jpg"), u"Make", u"Canon"),
              QByteArray("/p/\xff.jpg,Make,Canon\r\n"));
}

// The last field ticks a row; b.jpg is unticked, so neither writer outputs it.
PlainResultTable sampleTable() {
    return PlainResultTable({{"/p/a.jpg", "Make", "Canon", true},
                             {"/p/b.jpg", "Make", "Nikon", false},
                             {"/p/c.jpg", "Keywords", "alps, \"meadow\"", true}});
}

// The header comes first, and every line ends in CRLF.
TEST(CsvExport, WritesTheHeaderAndTheTickedRows) {
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(WriteCsv(sampleTable(), buffer));
    EXPECT_EQ(buffer.data(), QByteArray("Image,Metadata Tag,Value\r\n"
                                        "/p/a.jpg,Make,Canon\r\n"
                                        "/p/c.jpg,Keywords,\"alps, \"\"meadow\"\"\"\r\n"));
}

// JSON Lines has no header. Quotes are escaped as \" and each object sits on one line ended by LF.
TEST(CsvExport, WritesTheTickedRowsAsJsonLines) {
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(WriteJsonLines(sampleTable(), buffer));
    EXPECT_EQ(buffer.data(), QByteArray("{\"path\":\"/p/a.jpg\",\"tag\":\"Make\",\"value\":\"Canon\"}\n"
                                        "{\"path\":\"/p/c.jpg\",\"tag\":\"Keywords\",\"value\":\"alps, "
                                        "\\\"meadow\\\"\"}\n"));
    // A line feed inside a value becomes the \n escape, keeping the record on one line.
    EXPECT_EQ(JsonLine(u"/p/a.jpg", u"Comment", u"one\ntwo"),
              QByteArray("{\"path\":\"/p/a.jpg\",\"tag\":\"Comment\",\"value\":\"one\\ntwo\"}\n"));
}

TEST(CsvExport, ADeviceThatRefusesWritesIsReported) {
    QFile full(QStringLiteral("/dev/full")); // every write fails: no space left
    // Unbuffered makes each write reach /dev/full at once, so the failure shows up inside the
    // writer's call.
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_FALSE(WriteCsv(sampleTable(), full));
    EXPECT_FALSE(WriteJsonLines(sampleTable(), full));
}

} // namespace
