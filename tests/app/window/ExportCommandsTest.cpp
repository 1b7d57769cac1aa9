// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ResultsModel.h"
#include "support/Fixtures.h"
#include "support/Situation.h"
#include "support/SmallDisk.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace glim;
using glim::test::WindowFixture;

namespace {

// Each test gets a started window and an output folder for saved files.
class ExportCommands : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        start();
    }
    // Emits the button's click directly, with no mouse event.
    void click(Control id) { control<QPushButton>(id)->click(); }
    /// Until the hourglass goes: the work a handler left running is over. The deadline only ends
    /// a broken run.
    void waitUntilIdle() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->mousePointer() == WindowPointer::Default; }, 60000));
    }
    /// Until `count` boxes have been shown.
    void waitForBoxes(size_t count) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return fakes.boxes.shown.size() >= count; }, 60000));
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as "<missing>", so it never equals any expected
        // content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Output folder for saved files, removed with the fixture.
    QTemporaryDir out;
};

TEST_F(ExportCommands, SaveAsksBeforeOverwritingAndSaysDone) {
    window->results().append("/a.jpg", {{"Make", "Canon"}});
    window->results().setTicked(0, true);
    const QString path = out.filePath("results");
    // An existing file, so the save must ask before writing over it.
    test::writeFile(path, "old");

    fakes.dialogs.saveAnswers = {path};
    // A "no" leaves the file as it was, and only the question is shown.
    fakes.boxes.questionAnswers = {false};
    click(Control::SaveResultsAsText);
    EXPECT_EQ(read(path), "old");
    EXPECT_EQ(fakes.boxes.texts(), QStringList{"Are you sure you wish to overwrite " + path + " ?"});
    EXPECT_EQ(fakes.dialogs.titles, QStringList{"Save"});
    // The filter order gives the file types 0 for text, 1 for CSV and 2 for JSON lines, the
    // numbers SaveFormat.fileType uses.
    EXPECT_EQ(fakes.dialogs.filters, QStringList{"Text Files (*.txt)|*.txt|CSV Files (*.csv)|*.csv|"
                                                 "JSON Lines (*.jsonl)|*.jsonl|"});

    fakes.dialogs.saveAnswers = {path};
    fakes.boxes.questionAnswers = {true};
    click(Control::SaveResultsAsText);
    // Text columns are padded to their widest entry. "Make" becomes "Make        " to match the 12
    // letters of "Metadata Tag"; each field ends in a tab and each line in CR LF.
    EXPECT_EQ(read(path), "Image \tMetadata Tag\tValue\t\r\n/a.jpg\tMake        \tCanon\t\r\n");
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{"Done."});
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);

    // No answer is queued, so the dialog is cancelled. The three boxes are the two questions and
    // the one "Done.".
    click(Control::SaveResultsAsText); // cancelled: nothing more
    EXPECT_EQ(fakes.boxes.shown.size(), 3u);
}

struct SaveFormat {
    const char* situation;
    const char* name;
    int fileType; // as chosen in the dialog
    const char* content;
};

// Lets gtest name a failing row by its situation instead of printing the struct's bytes.
void PrintTo(const SaveFormat& c, std::ostream* os) {
    *os << c.situation;
}

// The export fixture, parameterised over the SaveFormat rows of the Formats instantiation below.
class SaveFormatTest : public ExportCommands, public ::testing::WithParamInterface<SaveFormat> {};

TEST_P(SaveFormatTest, TheTypeChosenOrTheExtensionTypedDecidesTickedRowsOnly) {
    const SaveFormat& c = GetParam();
    // The path has a comma and quotes, the comment a CR LF, and a value starts with '='. CSV
    // quotes such fields and doubles their quotes, and writes the '=' value with an apostrophe in
    // front. JSON lines escapes them, and text leaves them as they are.
    window->results().append("/photos/a, \"b\".jpg", {{"Comment", "one\r\ntwo"}, {"Make", "=Canon"}});
    window->results().append("/photos/c.jpg", {{"Make", "Nikon"}});
    window->results().setTicked(0, true);
    // Results hold one row per tag: rows 0 and 1 are a's Comment and Make, and row 2 is c.jpg's
    // Make. Ticking 0 and 1 is why c.jpg never appears in the saved file.
    window->results().setTicked(1, true);
    const QString path = out.filePath(c.name);
    fakes.dialogs.saveAnswers = {path};
    // The type picked in the dialog. The rows show a typed .CSV or .txt extension wins over it,
    // whatever its case.
    fakes.dialogs.saveFileTypes = {c.fileType};
    click(Control::SaveResultsAsText);
    EXPECT_EQ(read(path), QByteArray(c.content));
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{"Done."});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Formats, SaveFormatTest, ::testing::Values(
    SaveFormat{"csv chosen", "results", 1,
               "Image,Metadata Tag,Value\r\n"
               "\"/photos/a, \"\"b\"\".jpg\",Comment,\"one\r\ntwo\"\r\n"
               "\"/photos/a, \"\"b\"\".jpg\",Make,'=Canon\r\n"},
    SaveFormat{"csv typed while text is chosen", "found.CSV", 0,
               "Image,Metadata Tag,Value\r\n"
               "\"/photos/a, \"\"b\"\".jpg\",Comment,\"one\r\ntwo\"\r\n"
               "\"/photos/a, \"\"b\"\".jpg\",Make,'=Canon\r\n"},
    SaveFormat{"json lines chosen", "results", 2,
               "{\"path\":\"/photos/a, \\\"b\\\".jpg\",\"tag\":\"Comment\",\"value\":\"one\\r\\ntwo\"}\n"
               "{\"path\":\"/photos/a, \\\"b\\\".jpg\",\"tag\":\"Make\",\"value\":\"=Canon\"}\n"},
    SaveFormat{"text typed while csv is chosen", "found.txt", 1,
               "Image             \tMetadata Tag\tValue   \t\r\n"
               "/photos/a, \"b\".jpg\tComment     \tone\r\ntwo\t\r\n"
               "/photos/a, \"b\".jpg\tMake        \t=Canon  \t\r\n"}),
    test::SituationName());
// clang-format on

TEST_F(ExportCommands, SavingRunsToItsEndWithoutHandlingEventsOnTheWay) {
    // Many rows, so the save takes long enough for a pending event to show if it were handled on
    // the way.
    for (int i = 0; i < 3000; ++i)
        window->results().append(QString("/photos/%1.jpg").arg(i), {{"Make", "Canon"}});
    window->results().setTicked(0, true);
    bool handledDuringTheSave = false;
    // Queued before the press. Had the save handled events midway, this would run under the
    // hourglass and record true.
    QTimer::singleShot(0, [&] { handledDuringTheSave = window->mousePointer() == WindowPointer::Hourglass; });
    fakes.dialogs.saveAnswers = {out.filePath("results.txt")};
    click(Control::SaveResultsAsText);
    // The timer only runs here, after the handler has returned and the pointer is back to normal.
    QCoreApplication::processEvents();
    EXPECT_FALSE(handledDuringTheSave);
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{"Done."});
}

TEST_F(ExportCommands, AFileThatCannotBeCreatedIsNotCalledSaved) {
    window->results().append("/a.jpg", {{"Make", "Canon"}});
    // The parent folder does not exist, so the file cannot be created. One error box is shown, and
    // no "Done.".
    fakes.dialogs.saveAnswers = {out.filePath("no-such-folder/results.txt")};
    click(Control::SaveResultsAsText);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].title, "Application Error");
    EXPECT_FALSE(fakes.boxes.messageTexts().contains("Done."));
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);
}

TEST_F(ExportCommands, SavingOntoAFullDiskKeepsTheOldFileAndIsNotCalledDone) {
    test::SmallDisk disk;
    if (!disk.isAvailable())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    const QString path = disk.filePath("results.txt");
    const QByteArray old = "the results saved last week\r\n";
    test::writeFile(path, old);
    // The disk is filled only after the old file is on it, so the old content has its blocks.
    disk.fill();
    // Small enough to sit in a write buffer, large enough to need blocks the disk no longer has.
    for (int i = 0; i < 40; ++i)
        window->results().append(QString("/photos/%1.jpg").arg(i), {{"Comment", QString(100, u'c')}});
    for (int r = 0; r < window->results().rows(); ++r)
        window->results().setTicked(r, true);

    fakes.dialogs.saveAnswers = {path};
    fakes.boxes.questionAnswers = {true};
    click(Control::SaveResultsAsText);
    EXPECT_EQ(read(path), old);
    // Only the filler and the old file remain, so no partial or temporary file is left beside it.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".filler", "results.txt"}));
    QStringList errors;
    for (const auto& box : fakes.boxes.shown)
        if (box.title == "Application Error")
            errors << box.text;
    ASSERT_EQ(errors.size(), 1) << fakes.boxes.texts().join('\n').toStdString();
    EXPECT_TRUE(errors[0].contains("in Vellisar2021/08/31.Main.SaveListviewProperlySpaced at line"));
    EXPECT_FALSE(fakes.boxes.messageTexts().contains("Done."));
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);
}

TEST_F(ExportCommands, CopyAlwaysConfirms) {
    fakes.clipboard.content = "kept";
    click(Control::CopyResults);
    // An empty list leaves the clipboard alone.
    EXPECT_EQ(fakes.clipboard.content, "kept");
    EXPECT_EQ(fakes.clipboard.clears + fakes.clipboard.sets, 0);
    // Trailing spaces in a value are trimmed, but column widths take in the unticked row too.
    // "/a.jpg" is padded to the 11 letters of "/longer.jpg", and "Make" to the 5 of "Model".
    window->results().append("/a.jpg", {{"Make", "Canon  "}});
    window->results().append("/longer.jpg", {{"Model", "EOS"}});
    window->results().setTicked(0, true);
    click(Control::CopyResults);
    // The text is lined up on a thread of its own, from the rows as they were at the press.
    EXPECT_EQ(fakes.clipboard.sets, 0);
    // Clearing after the press changes nothing copied, because the rows were taken at the press.
    window->results().clear();
    waitForBoxes(2);
    EXPECT_EQ(fakes.clipboard.content, "/a.jpg     \tMake \tCanon\r\n");
    const QString confirmation =
        "Results have been copied to the clipboard.\r\rClick a text area where you normally "
        "type and press Ctrl+V to paste the clipboard.";
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList(2, confirmation));
}

TEST_F(ExportCommands, CopyTheClipboardRefusesIsReportedAndNotConfirmed) {
    window->results().append("/a.jpg", {{"Make", "Canon"}});
    window->results().setTicked(0, true);
    // Enough failures that every attempt to set the clipboard fails.
    fakes.clipboard.failuresLeft = 1000000;
    click(Control::CopyResults);
    waitForBoxes(1);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u) << fakes.boxes.texts().join('\n').toStdString();
    EXPECT_EQ(fakes.boxes.shown[0].title, "Application Error");
    // The error text names the press's handler.
    EXPECT_TRUE(fakes.boxes.shown[0].text.contains("Form1.PushButton8_Click"));
}

TEST_F(ExportCommands, SpreadsheetExport) {
    click(Control::SaveResultsAsSpreadsheet); // empty list: nothing at all
    EXPECT_TRUE(fakes.boxes.shown.empty());

    window->results().append("/a.jpg", {{"Make", "Canon"}});
    // Reported as not installed: two messages, and no workbook opened.
    fakes.spreadsheet.installed = false;
    click(Control::SaveResultsAsSpreadsheet);
    EXPECT_EQ(
        fakes.boxes.messageTexts(),
        (QStringList{"Excel is not installed on this computer. You need to have it installed to use this "
                     "software without error.",
                     "Excel is not installed on this computer. You need to have it installed to use this "
                     "feature."}));
    EXPECT_TRUE(fakes.spreadsheet.opened.isEmpty());

    fakes.spreadsheet.installed = true;
    click(Control::SaveResultsAsSpreadsheet);
    waitUntilIdle();
    // Each export writes its own non-empty .xlsx file, and neither adds a box after it.
    click(Control::SaveResultsAsSpreadsheet);
    waitUntilIdle();
    ASSERT_EQ(fakes.spreadsheet.opened.size(), 2);
    EXPECT_NE(fakes.spreadsheet.opened[0], fakes.spreadsheet.opened[1]);
    EXPECT_TRUE(fakes.spreadsheet.opened[0].endsWith(".xlsx"));
    EXPECT_GT(QFileInfo(fakes.spreadsheet.opened[0]).size(), 0);
    EXPECT_EQ(fakes.boxes.shown.size(), 2u); // no completion message
}

TEST_F(ExportCommands, SpreadsheetExportGoesOnOnlyWhenTheCheckAnswers) {
    window->results().append("/a.jpg", {{"Make", "Canon"}});
    // The installed check stays unanswered until answer() is called.
    fakes.spreadsheet.answerLater = true;
    click(Control::SaveResultsAsSpreadsheet);
    // A second press while the check is out neither starts a second check nor adds a second
    // export.
    click(Control::SaveResultsAsSpreadsheet); // while the check is out: no second one, no second export
    EXPECT_EQ(fakes.spreadsheet.checks, 1);
    EXPECT_TRUE(fakes.boxes.shown.empty());
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);

    // Only now does the export go on.
    fakes.spreadsheet.answer();
    waitUntilIdle();
    EXPECT_EQ(fakes.spreadsheet.opened.size(), 1);
    EXPECT_TRUE(fakes.boxes.shown.empty());

    // Answered, a press checks again; "not installed" comes late with both of its messages.
    fakes.spreadsheet.installed = false;
    click(Control::SaveResultsAsSpreadsheet);
    EXPECT_EQ(fakes.spreadsheet.checks, 2);
    EXPECT_TRUE(fakes.boxes.shown.empty());
    fakes.spreadsheet.answer();
    EXPECT_EQ(
        fakes.boxes.messageTexts(),
        (QStringList{"Excel is not installed on this computer. You need to have it installed to use this "
                     "software without error.",
                     "Excel is not installed on this computer. You need to have it installed to use this "
                     "feature."}));
    EXPECT_EQ(fakes.spreadsheet.opened.size(), 1);
}

TEST_F(ExportCommands, SpreadsheetExportOfResultsClearedDuringTheCheckExportsNothing) {
    window->results().append("/a.jpg", {{"Make", "Canon"}});
    fakes.spreadsheet.answerLater = true;
    click(Control::SaveResultsAsSpreadsheet);
    window->results().clear();
    fakes.spreadsheet.answer();
    // The check answers after the rows are gone: nothing is exported and no box is shown.
    EXPECT_TRUE(fakes.boxes.shown.empty());
    EXPECT_TRUE(fakes.spreadsheet.opened.isEmpty());
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);
}

TEST_F(ExportCommands, TheCheckAnsweringAfterTheWindowIsGoneReachesNothing) {
    window->results().append("/a.jpg", {{"Make", "Canon"}});
    fakes.spreadsheet.answerLater = true;
    click(Control::SaveResultsAsSpreadsheet);
    // One check is waiting when the window goes.
    ASSERT_EQ(fakes.spreadsheet.waiting.size(), 1u);
    window.reset();
    fakes.spreadsheet.answer(); // a freed window here is a crash, or AddressSanitizer's report
    EXPECT_TRUE(fakes.boxes.shown.empty());
    EXPECT_TRUE(fakes.spreadsheet.opened.isEmpty());
}

TEST_F(ExportCommands, OpenAllOpensEachDistinctFileOnceWithASecondAfterEachWhileTheWindowGoesOn) {
    const QString a = out.filePath("a.jpg"), b = out.filePath("b.jpg"), upper = out.filePath("A.jpg");
    for (const QString& p : {a, b, upper})
        test::writeFile(p, "x");
    const QString gone = out.filePath("gone.jpg");
    // a has two rows but is opened once. gone.jpg appears twice but gives a single message. A.jpg
    // differs from a only in case and is opened on its own. Opening follows the order of first
    // appearance: a, A.jpg, b.
    window->results().append(a, {{"Make", "1"}, {"Model", "2"}});
    window->results().append(gone, {{"Make", "3"}});
    window->results().append(upper, {{"Make", "4"}});
    window->results().append(b, {{"Make", "5"}});
    window->results().append(gone, {{"Make", "6"}});
    QElapsedTimer clock;
    clock.start();
    std::vector<qint64> openedAtMs;
    // Records the time of each open.
    fakes.desktop.whenOpened = [&](const QString&) { openedAtMs.push_back(clock.elapsed()); };

    click(Control::OpenAllFiles);
    // Back at once: the first file is open, the others follow from a timer.
    EXPECT_EQ(fakes.desktop.openedPaths, QStringList{a});
    EXPECT_EQ(window->mousePointer(), WindowPointer::Hourglass);
    window->results().clear(); // the files to open were taken at the press
    waitUntilIdle();
    // The time the hourglass went is added as a fourth entry, so the wait after the last open is
    // measured too. The 990 ms bound leaves a little room for timer slack.
    openedAtMs.push_back(clock.elapsed());
    EXPECT_EQ(fakes.desktop.openedPaths, (QStringList{a, upper, b}));
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{"Can not open this file. It does not exist."});
    ASSERT_EQ(openedAtMs.size(), 4u);
    for (size_t i = 1; i < openedAtMs.size(); ++i)
        EXPECT_GE(openedAtMs[i] - openedAtMs[i - 1], 990) << i; // a second after each, the last too
}

TEST_F(ExportCommands, OpenSelected) {
    click(Control::OpenSelectedFile);
    click(Control::OpenAllFiles);
    // Each button has its own message for a list without rows.
    EXPECT_EQ(fakes.boxes.messageTexts(),
              (QStringList{"No files selected in list.", "No file selected in Results list."}));

    const QString a = out.filePath("a.jpg");
    test::writeFile(a, "x");
    window->results().append(a, {{"Make", "1"}, {"Model", "2"}});
    window->results().append(out.filePath("gone.jpg"), {{"Make", "3"}});
    fakes.boxes.shown.clear();
    // Rows but no current one: an error box is shown and nothing is opened.
    click(Control::OpenSelectedFile); // rows but no selection: one report, nothing opened
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].title, "Application Error");
    EXPECT_TRUE(fakes.desktop.openedPaths.isEmpty());

    auto* view = control<QTreeView>(Control::ResultsList);
    // Any column picks the row's file: row 1 is a's Model row.
    view->setCurrentIndex(view->model()->index(1, 2));
    click(Control::OpenSelectedFile);
    EXPECT_EQ(fakes.desktop.openedPaths, QStringList{a});
    // Row 2 is gone.jpg, which does not exist.
    view->setCurrentIndex(view->model()->index(2, 0));
    click(Control::OpenSelectedFile);
    EXPECT_EQ(fakes.boxes.messageTexts().back(), "Can not open this file. It does not exist.");
    EXPECT_EQ(fakes.desktop.openedPaths.size(), 1);
}

// Without xdg-open nothing would happen on screen: each press says so, once however many files.
TEST_F(ExportCommands, ADesktopWithoutALauncherIsSaidOncePerPress) {
    const QString noLauncher = "No program to open files was found on this desktop (install xdg-utils).";
    const QString a = out.filePath("a.jpg"), b = out.filePath("b.jpg");
    for (const QString& p : {a, b})
        test::writeFile(p, "x");
    window->results().append(a, {{"Make", "1"}});
    window->results().append(b, {{"Make", "2"}});
    fakes.desktop.noLauncher = true;

    // Two files, but a single message for the press.
    click(Control::OpenAllFiles);
    waitUntilIdle();
    EXPECT_EQ(fakes.desktop.openedPaths, (QStringList{a, b}));
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{noLauncher});
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);

    auto* view = control<QTreeView>(Control::ResultsList);
    view->setCurrentIndex(view->model()->index(1, 0));
    click(Control::OpenSelectedFile);
    click(Control::OpenAllFiles);
    waitUntilIdle();
    // The two later presses add one message each, making three in all.
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList(3, noLauncher));
}

TEST_F(ExportCommands, AWorkbookThatDoesNotFitOnTheDiskIsNeitherKeptNorOpened) {
    test::SmallDisk disk;
    if (!disk.isAvailable())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    // The old value is kept and later put back. Meanwhile the data home points at the small disk,
    // where exports go to Glimmerine/Exports.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(disk.path()));
    // A fixed seed gives the same 60 values of 2000 printable characters on every run. Values this
    // varied keep the workbook from compressing small, so it does not fit.
    quint32 seed = 7;
    for (int r = 0; r < 60; ++r) {
        QString value;
        for (int i = 0; i < 2000; ++i) {
            seed = seed * 1103515245u + 12345u;
            value += QChar(u'!' + (seed >> 16) % 90);
        }
        window->results().append(QString("/p/%1.jpg").arg(r), {{"Comment", value}});
    }
    click(Control::SaveResultsAsSpreadsheet);
    waitUntilIdle();
    qputenv("XDG_DATA_HOME", dataHome);
    EXPECT_TRUE(fakes.spreadsheet.opened.isEmpty());
    ASSERT_EQ(fakes.boxes.shown.size(), 1u) << fakes.boxes.texts().join('\n').toStdString();
    EXPECT_TRUE(fakes.boxes.shown[0].text.contains("Form1.PushButton14_Click"));
    // No partial workbook is left in the exports folder.
    EXPECT_TRUE(QDir(disk.path() + "/Glimmerine/Exports").isEmpty());
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);
}

TEST_F(ExportCommands, TheWorkbookIsWrittenWhileTheWindowGoesOnFromTheRowsAsTheyWere) {
    window->results().append("/a.jpg", {{"Make", "Canon"}});
    window->results().append("/b.jpg", {{"Make", "Nikon"}});
    click(Control::SaveResultsAsSpreadsheet);
    // The handler is back before the workbook is done; the list may change meanwhile.
    EXPECT_EQ(window->mousePointer(), WindowPointer::Hourglass);
    window->results().clear();
    waitUntilIdle();
    ASSERT_EQ(fakes.spreadsheet.opened.size(), 1);
    QProcess unzip;
    // unzip prints the shared strings and the first sheet to standard output. Finding /b.jpg there
    // shows the workbook came from the rows as they were before the clear.
    unzip.start("unzip",
                {"-p", fakes.spreadsheet.opened[0], "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    const QByteArray sheet = unzip.readAllStandardOutput();
    EXPECT_TRUE(sheet.contains("/b.jpg") && sheet.contains("Nikon")) << sheet.toStdString();
    EXPECT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.texts().join('\n').toStdString();
}

TEST_F(ExportCommands, AWorkbookWithCutValuesSaysSoAndStillOpens) {
    // 40000 characters is more than the 32,767 a cell holds, so the value is cut, one message says
    // so, and the workbook still opens.
    window->results().append("/a.jpg", {{"Comment", QString(40000, u'c')}, {"Make", "Canon"}});
    click(Control::SaveResultsAsSpreadsheet);
    waitUntilIdle();
    EXPECT_EQ(
        fakes.boxes.messageTexts(),
        QStringList{"Some values were longer than a spreadsheet cell holds (32,767 characters) and were "
                    "cut."});
    EXPECT_EQ(fakes.spreadsheet.opened.size(), 1);
}

} // namespace
