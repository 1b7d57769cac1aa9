// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NativeText.h"
#include "common/ProgressDisplay.h"
#include "common/RuntimeError.h"
#include "fakes/FakeServices.h"
#include "results/OpenFiles.h"
#include "results/ResultTable.h"
#include "results/export/AlignedText.h"
#include "results/export/ClipboardExport.h"
#include "results/export/SpreadsheetExport.h"
#include "results/export/TextExport.h"
#include "support/Fixtures.h"
#include "support/Permissions.h"
#include "support/ScratchFolder.h"
#include "support/Situation.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// Exercises the text-file, clipboard and spreadsheet exports, and DistinctPaths, on small
// PlainResultTable tables. The text export is checked through saved, which writes into a temporary
// folder and reads the bytes back. That covers column widths, progress steps, and the folder
// failures the export must report. WriteAlignedRows is also driven directly with a progress
// callback and a sink. Workbooks are opened with the external unzip tool and read cell by cell
// from the first sheet's XML to check their layout, cuts and encoding.
PlainResultTable table(std::initializer_list<ResultRow> rows) {
    return PlainResultTable(std::vector<ResultRow>(rows));
}

// Writes list to out.txt in a fresh temporary folder, through a fake message-box service. It
// expects success with no box shown and returns the file's bytes; the folder is removed when the
// function returns.
QByteArray saved(const ResultTable& list, ProgressDisplay* bar = nullptr) {
    QTemporaryDir dir;
    test::FakeMessageBoxes boxes;
    const QString path = dir.filePath("out.txt");
    EXPECT_TRUE(WriteResultsTextFile(list, path, bar, boxes));
    EXPECT_TRUE(boxes.shown.empty());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

TEST(TextExport, WorkedExample) {
    // Widths are the larger of header and cell: the 8-unit path beats "Image", "Metadata Tag"
    // beats "abcde" at 12, and "Value" beats "v" at 5. Each cell is followed by a TAB and each
    // line ends in CRLF.
    const auto list = table({{"12345678", "abcde", "v", true}});
    EXPECT_EQ(saved(list), QByteArray("Image   \tMetadata Tag\tValue\t\r\n"
                                      "12345678\tabcde       \tv    \t\r\n"));
}

// One width scenario: rows with their tick flags, and the exact bytes the saved file must hold.
struct WidthCase {
    const char* situation;
    std::vector<ResultRow> rows;
    QByteArray expected;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
    *os << c.situation;
}

class TextExportWidths : public ::testing::TestWithParam<WidthCase> {};

// Widths are measured over the header and every row, ticked or not, but only ticked rows are
// written.
TEST_P(TextExportWidths, PaddedToTheWidestOfHeaderAndAllRows) {
    EXPECT_EQ(saved(PlainResultTable(GetParam().rows)), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TextExportWidths, ::testing::Values(
    WidthCase{"the header is the longest: cells pad up to it",
              {{"/a", "Make", "x", true}},
              "Image\tMetadata Tag\tValue\t\r\n/a   \tMake        \tx    \t\r\n"},
    WidthCase{"a cell longer than its header widens the header line too",
              {{"/photos/one.jpg", "T", "a value longer", true}},
              "Image          \tMetadata Tag\tValue         \t\r\n/photos/one.jpg\tT           \ta value longer\t\r\n"},
    WidthCase{"no ticked row: the header alone, widths from every row",
              {{"/photos/unticked.jpg", "T", "v", false}},
              "Image               \tMetadata Tag\tValue\t\r\n"},
    WidthCase{"an empty last cell is padded and keeps its TAB",
              {{"/a", "Comment", "", true}, {"/b", "Make", "Ca", false}},
              "Image\tMetadata Tag\tValue\t\r\n/a   \tComment     \t     \t\r\n"},
    WidthCase{"non-ASCII text counts UTF-16 units and is written as UTF-8",
              {{"/é", "Ort", "Zürich", true}},
              "Image\tMetadata Tag\tValue \t\r\n/\xc3\xa9   \tOrt         \tZ\xc3\xbcrich\t\r\n"}),
    test::SituationName());
// clang-format on

TEST(TextExport, ProgressStepsAndIdleAtTheEnd) {
    // 2500 ticked rows, more than the 2000 that the expected formula divides by, so R div 2000 is
    // 1.
    std::vector<ResultRow> rows;
    for (int i = 0; i < 2500; ++i)
        rows.push_back({QString("/p/%1.jpg").arg(i), "T", "v", true});
    PlainResultTable list(rows);
    // Records every value and text in the order it is given, so the whole sequence can be checked
    // and not only the final state.
    class Recording final : public ProgressDisplay {
    public:
        int value() const override { return int(last); }
        void setValue(double v) override {
            last = v;
            values.push_back(v);
        }
        QString text() const override { return t; }
        void setText(const QString& s) override {
            t = s;
            texts << s;
        }
        double last = 0;
        std::vector<double> values;
        QString t;
        QStringList texts;
    } bar;
    saved(list, &bar);
    // The first three steps are 1, 10 and 20. Then row r gives (1 + r) / 2500 × 100: 0.08 for r =
    // 1 and 100.04 for r = 2500. A final 100 and a reset to 0 follow.
    EXPECT_EQ(bar.values[0], 1);
    EXPECT_EQ(bar.values[1], 10);
    EXPECT_EQ(bar.values[2], 20);
    EXPECT_DOUBLE_EQ(bar.values[3], (1 + 1) / 2500.0 * 100); // (R div 2000 + r) / R x 100
    EXPECT_DOUBLE_EQ(bar.values[bar.values.size() - 3], (1 + 2500) / 2500.0 * 100);
    EXPECT_EQ(bar.values[bar.values.size() - 2], 100);
    EXPECT_EQ(bar.values.back(), 0);
    // The first three texts carry no count. Counts appear at 1000 and 2000 rows, and at the end
    // "Done." is followed by the idle "Progress Bar".
    EXPECT_EQ(bar.texts.mid(0, 3), QStringList(3, "Writing file: out.txt"));
    EXPECT_TRUE(bar.texts.contains("Writing file: out.txt (1000)"));
    EXPECT_TRUE(bar.texts.contains("Writing file: out.txt (2000)"));
    EXPECT_EQ(bar.texts.mid(bar.texts.size() - 2), (QStringList{"Done.", "Progress Bar"}));
}

TEST(AlignedRows, RowsThatGoWhileTheProgressHandlesEventsAreNotRead) {
    // The callback sees 3 rows and then cuts the table to one. WriteAlignedRows must stop at the
    // new size, so only /a is written and the callback runs once.
    PlainResultTable list({{"/a", "T", "v", true}, {"/b", "T", "v", true}, {"/c", "T", "v", true}});
    QString text;
    std::vector<int> rowCounts;
    const bool taken =
        WriteAlignedRows(list, ColumnWidths(list, false), {}, text, {}, [&](int, int rows, bool) {
            rowCounts.push_back(rows);
            list.data().resize(1); // as a handler run from the progress might clear the results
        });
    EXPECT_TRUE(taken);
    EXPECT_EQ(text, "/a\tT\tv\t\r\n");
    EXPECT_EQ(rowCounts, std::vector<int>{3});
}

TEST(AlignedRows, ARefusingSinkEndsTheWriting) {
    std::vector<ResultRow> rows(100000, ResultRow{"/photos/a-long-enough-path.jpg", "Tag", "value", true});
    PlainResultTable list(std::move(rows));
    QString text;
    int pieces = 0;
    // The sink counts the pieces it is handed and refuses the first. Writing stops there, so the
    // count stays 1 and the call returns false although 100000 rows were waiting.
    const bool taken = WriteAlignedRows(list, ColumnWidths(list, false), {}, text, [&](const QString&) {
        ++pieces;
        return false;
    });
    EXPECT_FALSE(taken);
    EXPECT_EQ(pieces, 1);
}

TEST(TextExport, FileThatCannotBeCreatedIsReportedOnceAndLeavesNothing) {
    QTemporaryDir dir;
    test::FakeMessageBoxes boxes;
    PlainResultTable list({{"/a", "b", "c", true}});
    PlainProgress bar;
    // The folder "missing" does not exist, so the file cannot be created. Exactly one box is
    // shown, no file appears, and the progress returns to its idle text and 0.
    EXPECT_FALSE(WriteResultsTextFile(list, dir.filePath("missing/out.txt"), &bar, boxes));
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.texts().join("\n---\n").toStdString();
    EXPECT_TRUE(
        boxes.shown[0].text.contains("in Vellisar2021/08/31.Main.SaveListviewProperlySpaced at line"));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/out.txt")));
    EXPECT_EQ(bar.text(), "Progress Bar");
    EXPECT_EQ(bar.value(), 0);
}

TEST(TextExport, AWritableFileInAFolderThatTakesNoNewFileIsRewrittenInPlace) {
    test::ScratchFolder dir;
    const QString path = dir.filePath("results.txt");
    test::writeFile(path, "old text that is longer than the new one, so a leftover tail would show");
    // The owner may list and enter the folder but not add files to it, while results.txt itself
    // stays writable.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    test::FakeMessageBoxes boxes;
    bool saved = false;
    {
        test::PermissionChecksApply asUser;
        saved = WriteResultsTextFile(table({{"/a", "T", "v", true}}), path, nullptr, boxes);
    }
    // Write permission is restored before any assertion, because a failing ASSERT returns early
    // and would leave the folder locked.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join('\n').toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The old, longer text is gone entirely: only the new lines remain, with no leftover tail.
    EXPECT_EQ(f.readAll(), QByteArray("Image\tMetadata Tag\tValue\t\r\n/a   \tT           \tv    \t\r\n"));
    // No other file, hidden ones included, is left beside the rewritten one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"results.txt"});
}

TEST(TextExport, AFolderThatTakesNoNewFileIsNoReasonToWriteANewFileInPlace) {
    test::ScratchFolder dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    test::FakeMessageBoxes boxes;
    bool saved = true;
    {
        test::PermissionChecksApply asUser;
        // The same locked folder, but the target does not exist, so there is nothing to rewrite.
        // Saving fails with one box and the folder stays empty.
        saved =
            WriteResultsTextFile(table({{"/a", "T", "v", true}}), dir.filePath("new.txt"), nullptr, boxes);
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// One clipboard scenario: rows with their tick flags and the exact text expected.
struct ClipCase {
    const char* situation;
    std::vector<ResultRow> rows;
    QString expected;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.situation;
}

class ClipboardTextTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipboardTextTest, AlignedWithoutHeaderOrTrailingBlanks) {
    // ClipboardText writes only ticked rows and no header line. Widths come from every row, ticked
    // or not. The last cell is not padded, so an empty one leaves the line ending in the middle
    // column's TAB.
    EXPECT_EQ(ClipboardText(PlainResultTable(GetParam().rows)), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ClipboardTextTest, ::testing::Values(
    ClipCase{"trailing blanks of the last cell go",
             {{"/a", "Make", "Canon", true}, {"/bb", "Model", "EOS 5D  x", true}},
             "/a \tMake \tCanon\r\n/bb\tModel\tEOS 5D  x\r\n"},
    ClipCase{"an empty last cell ends with the TAB after the padded middle column",
             {{"/a", "T", "", true}, {"/b", "Longer", "v", false}},
             "/a\tT     \t\r\n"},
    ClipCase{"headers are not measured",
             {{"/a", "T", "v", true}},
             "/a\tT\tv\r\n"},
    ClipCase{"nothing ticked gives empty text",
             {{"/a", "T", "v", false}},
             ""}),
    test::SituationName());
// clang-format on

TEST(ClipboardExport, NothingTickedEmptiesTheClipboardAndRetriesAreQuiet) {
    test::FakeClipboard clipboard;
    clipboard.content = "before";
    PlainResultTable none({{"/a", "T", "v", false}});
    // failuresLeft counts the refusals the fake gives before it accepts; five are overcome by
    // retrying.
    clipboard.failuresLeft = 5; // a busy clipboard: retried, never reported
    // Nothing is ticked, so the text is empty: the clipboard is cleared once and set once, and the
    // old content is gone.
    PutTextOnClipboard(ClipboardText(none), clipboard);
    EXPECT_EQ(clipboard.content, "");
    EXPECT_EQ(clipboard.clears, 1);
    EXPECT_EQ(clipboard.sets, 1);
    // 5000 refusals outlast the retries, so SetClipboardText gives up and returns false.
    clipboard.failuresLeft = 5000;
    EXPECT_FALSE(SetClipboardText(clipboard, "x"));
}

/// The cells of the first sheet, by their reference ("A1").
QMap<QString, QString> readSheet(const QString& path) {
    QProcess unzip;
    // unzip -p writes the sheet's XML to standard output. The tool must be on the PATH, and the
    // wait allows 30 seconds.
    unzip.start("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
    EXPECT_TRUE(unzip.waitForFinished(30000));
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QMap<QString, QString> cells;
    QString ref;
    // Each c element sets the current reference, and the text of the next t element is stored
    // under it. Cells without text never enter the map.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c")
            ref = xml.attributes().value("r").toString();
        else if (xml.isStartElement() && xml.name() == u"t")
            cells[ref] = xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return cells;
}

TEST(SpreadsheetExport, LayoutReadBackCellByCell) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xlsx");
    // Every row is unticked, yet all four are exported, because the workbook takes rows regardless
    // of ticks.
    PlainResultTable list({{"/a=b.jpg", "", "x=1", false}, // first row: no tag, so no "Metadata Tag" header
                           {"/c.jpg", "Make", "Canon", true},
                           {"/d.jpg", "Formula", "==", false}, // only "=": an empty cell keeps its column
                           {"/e.jpg", "Note", "=SUM(A1)", false}});
    EXPECT_EQ(WriteResultsWorkbook(list, path).rows, 4);
    // The first row's empty tag drops the "Metadata Tag" header, and a row with an empty tag puts
    // its value in column B. Every '=' in a value is removed: x=1 becomes x1 and == leaves
    // nothing. The path /a=b.jpg keeps its sign.
    const QMap<QString, QString> expected{
        {"A1", "Image"},    {"B1", "Value"}, // headers shift left
        {"A2", "/a=b.jpg"}, {"B2", "x1"},    // the empty tag moves the value left
        {"A3", "/c.jpg"},   {"B3", "Make"},    {"C3", "Canon"},
        {"A4", "/d.jpg"},   {"B4", "Formula"}, // C4 stays empty
        {"A5", "/e.jpg"},   {"B5", "Note"},    {"C5", "SUM(A1)"}};
    EXPECT_EQ(readSheet(path), expected);
}

// A file found because it lacks a tag shows the condition and no value; the sheet still names
// all three columns.
TEST(SpreadsheetExport, AFirstRowFoundByAbsenceKeepsEveryHeader) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xlsx");
    // The first row has a tag but no value, so all three headers stay; B2 holds the condition and
    // C2 is absent.
    PlainResultTable list({{"/a.jpg", "no Copyright", "", false}, {"/b.jpg", "Make", "Canon", false}});
    EXPECT_EQ(WriteResultsWorkbook(list, path).rows, 2);
    const QMap<QString, QString> expected{{"A1", "Image"},  {"B1", "Metadata Tag"}, {"C1", "Value"},
                                          {"A2", "/a.jpg"}, {"B2", "no Copyright"}, {"A3", "/b.jpg"},
                                          {"B3", "Make"},   {"C3", "Canon"}};
    EXPECT_EQ(readSheet(path), expected);
}

TEST(SpreadsheetExport, ALongerListExportsWhatFits) {
    QTemporaryDir dir;
    std::vector<ResultRow> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back({QString("/%1.jpg").arg(i), "T", "v", false});
    PlainResultTable list(rows);
    // The limit of 5 sheet rows holds the header and four data rows, /0 to /3 in A2 to A5, so rows
    // is 4.
    EXPECT_EQ(WriteResultsWorkbook(list, dir.filePath("cut.xlsx"), 5).rows, 4);
    const auto cells = readSheet(dir.filePath("cut.xlsx"));
    EXPECT_EQ(cells.value("A5"), "/3.jpg");
    EXPECT_FALSE(cells.contains("A6"));
    // A folder that does not exist makes WriteResultsWorkbook throw instead of returning a count.
    EXPECT_THROW(WriteResultsWorkbook(list, dir.filePath("missing/x.xlsx")), std::exception);
}

TEST(OpenFiles, DistinctPathsInFirstSeenOrderExactly) {
    PlainResultTable list({{"/b.jpg", "", "", false},
                           {"/a.jpg", "", "", false},
                           {"/b.jpg", "", "", false},
                           {"/B.jpg", "", "", false},
                           {"", "", "", false}});
    // The two /b.jpg rows collapse into the first one's place. /B.jpg stays separate because the
    // comparison keeps case, and the empty path is left out.
    EXPECT_EQ(DistinctPaths(list), (QStringList{"/b.jpg", "/a.jpg", "/B.jpg"}));
}

TEST(SpreadsheetExport, CellsAreAlwaysUtf8AndOverlongValuesAreCutAndCounted) {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.xlsx");
    const QString emoji = QStringLiteral("\U0001F4F7");
    // 100 units over CellTextLimit, so this value is cut to the limit and counted.
    const QString longValue = QString(CellTextLimit + 100, u'x');
    // a pair that would straddle the cut loses both halves rather than one
    const QString pairAtTheCut = QString(CellTextLimit - 1, u'y') + emoji + QStringLiteral("tail");
    PlainResultTable list({{decodeBytes("/photos/caf\xe9.jpg"), "Comment", longValue, false},
                           {"/photos/b.jpg", "Comment", pairAtTheCut, false},
                           {"/photos/c.jpg", "Title", emoji, false}});
    const WorkbookContent content = WriteResultsWorkbook(list, path);
    EXPECT_EQ(content.rows, 3);
    // Two cells are cut, the long value and the pair at the cut; the lone emoji fits and stays
    // whole.
    EXPECT_EQ(content.cutCells, 2);
    const QMap<QString, QString> cells = readSheet(path);
    // The byte of the name that is not UTF-8 reaches the sheet as U+FFFD.
    EXPECT_EQ(cells.value("A2"), QStringLiteral("/photos/caf\uFFFD.jpg"));
    EXPECT_EQ(cells.value("C2"), longValue.left(CellTextLimit));
    EXPECT_EQ(cells.value("C3"), QString(CellTextLimit - 1, u'y'));
    EXPECT_EQ(cells.value("C4"), emoji);
}

TEST(SpreadsheetExport, AWorkbookThatCannotBeWrittenCompletelyIsRemoved) {
    test::SmallDisk disk;
    // The test is skipped, with the reason given, where no small disk can be set up.
    if (!disk.isAvailable())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    // Text that does not compress, so the workbook is larger than the disk.
    std::vector<ResultRow> rows;
    // A fixed seed and linear congruential steps give the same 60 × 2000 characters on every run.
    // Each character is one of 90 codes from '!' upward, so the text hardly compresses.
    quint32 seed = 12345;
    for (int r = 0; r < 60; ++r) {
        QString value;
        for (int i = 0; i < 2000; ++i) {
            seed = seed * 1103515245u + 12345u;
            value += QChar(u'!' + (seed >> 16) % 90);
        }
        rows.push_back({QString("/p/%1.jpg").arg(r), "Comment", value, false});
    }
    const QString path = disk.filePath("out.xlsx");
    // The writer must throw RuntimeError and delete what it had written, so nothing remains at the
    // path.
    EXPECT_THROW(WriteResultsWorkbook(PlainResultTable(rows), path), RuntimeError);
    EXPECT_FALSE(QFileInfo::exists(path));
}

} // namespace
