/*
 * Tests the window's export commands. Each test adds rows to the results, clicks a button by its
 * object name and checks what the fixture's fakes recorded: dialog answers and message boxes, the
 * clipboard, the spreadsheet, the desktop's opened paths and the clock. Answers are queued in the
 * fakes before a click, and the click uses them up. A save with no answer left behaves as a
 * cancelled dialog. Files are written under `out`, a temporary folder for each test.
 */
#include "results/ResultsModel.h"
#include "support/Fixtures.h"
#include "support/WindowFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeView>

using namespace glim;
using glim::test::WindowFixture;

namespace {

class ExportCommands : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        start();
    }
    void click(const char* name) { control<QPushButton>(name)->click(); }
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir out;
};

TEST_F(ExportCommands, SaveAsksBeforeOverwritingAndSaysDone) {
    window->results().append("/a.jpg", {{"Make", "Canon"}});
    window->results().setTicked(0, true);
    const QString path = out.filePath("results");
    test::writeFile(path, "old");

    // Declining the overwrite leaves the old bytes. Accepting writes a header and one line per
    // tag, with each column padded to its widest cell: "Image" grows to 6 characters for "/a.jpg",
    // and "Make" grows to 12 for "Metadata Tag".
    fakes.dialogs.saveAnswers = {path};
    fakes.boxes.questionAnswers = {false};
    click("PushButton2");
    EXPECT_EQ(read(path), "old");
    EXPECT_EQ(fakes.boxes.texts(), QStringList{"Are you sure you wish to overwrite " + path + " ?"});
    EXPECT_EQ(fakes.dialogs.titles, QStringList{"Save"});
    EXPECT_EQ(fakes.dialogs.filters, QStringList{"Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"});

    fakes.dialogs.saveAnswers = {path};
    fakes.boxes.questionAnswers = {true};
    click("PushButton2");
    EXPECT_EQ(read(path), "Image \tMetadata Tag\tValue\t\r\n/a.jpg\tMake        \tCanon\t\r\n");
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{"Done."});
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);

    click("PushButton2"); // cancelled: nothing more
    // Three boxes in all: the two overwrite questions and the one "Done.".
    EXPECT_EQ(fakes.boxes.shown.size(), 3u);
}

TEST_F(ExportCommands, AFileThatCannotBeCreatedIsNotCalledSaved) {
    window->results().append("/a.jpg", {{"Make", "Canon"}});
    // The row is not ticked and the folder does not exist, so no overwrite question comes: only
    // the error box is shown, and the pointer is back to normal.
    fakes.dialogs.saveAnswers = {out.filePath("no-such-folder/results.txt")};
    click("PushButton2");
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].title, "Application Error");
    EXPECT_FALSE(fakes.boxes.messageTexts().contains("Done."));
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);
}

TEST_F(ExportCommands, CopyAlwaysConfirms) {
    // The confirmation shows even when nothing was copied and the clipboard kept its text. With a
    // row, the value's trailing spaces are trimmed, no header is written, and lines end in \r\n.
    fakes.clipboard.content = "kept";
    click("PushButton8");
    EXPECT_EQ(fakes.clipboard.content, "kept");
    window->results().append("/a.jpg", {{"Make", "Canon  "}});
    window->results().setTicked(0, true);
    click("PushButton8");
    EXPECT_EQ(fakes.clipboard.content, "/a.jpg\tMake\tCanon\r\n");
    const QString confirmation =
        "Results have been copied to the clipboard.\r\rClick a text area where you normally "
        "type and press Ctrl+V to paste the clipboard.";
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList(2, confirmation));
}

TEST_F(ExportCommands, SpreadsheetExport) {
    click("PushButton14"); // empty list: nothing at all
    EXPECT_TRUE(fakes.boxes.shown.empty());

    window->results().append("/a.jpg", {{"Make", "Canon"}});
    fakes.spreadsheet.installed = false;
    click("PushButton14");
    EXPECT_EQ(
        fakes.boxes.messageTexts(),
        (QStringList{"Excel is not installed on this computer. You need to have it installed to use this "
                     "software without error.",
                     "Excel is not installed on this computer. You need to have it installed to use this "
                     "feature."}));
    EXPECT_TRUE(fakes.spreadsheet.opened.isEmpty());

    fakes.spreadsheet.installed = true;
    // Each export makes a new .xlsx file with content, so two clicks open two different paths.
    click("PushButton14");
    click("PushButton14");
    ASSERT_EQ(fakes.spreadsheet.opened.size(), 2);
    EXPECT_NE(fakes.spreadsheet.opened[0], fakes.spreadsheet.opened[1]);
    EXPECT_TRUE(fakes.spreadsheet.opened[0].endsWith(".xlsx"));
    EXPECT_GT(QFileInfo(fakes.spreadsheet.opened[0]).size(), 0);
    EXPECT_EQ(fakes.boxes.shown.size(), 2u); // no completion message
}

TEST_F(ExportCommands, OpenAllOpensEachDistinctFileOnceWithPauses) {
    const QString a = out.filePath("a.jpg"), b = out.filePath("b.jpg"), upper = out.filePath("A.jpg");
    for (const QString& p : {a, b, upper})
        test::writeFile(p, "x");
    const QString gone = out.filePath("gone.jpg");
    window->results().append(a, {{"Make", "1"}, {"Model", "2"}});
    window->results().append(gone, {{"Make", "3"}});
    window->results().append(upper, {{"Make", "4"}});
    window->results().append(b, {{"Make", "5"}});
    window->results().append(gone, {{"Make", "6"}});
    // Distinct paths open once each, in the order they first appear. The missing file, listed
    // twice, gets a single message, and "A.jpg" counts apart from "a.jpg". Only the three opened
    // files are followed by a pause.
    fakes.clock.step = 0.5;

    click("PushButton16");
    EXPECT_EQ(fakes.desktop.openedPaths, (QStringList{a, upper, b}));
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{"Can not open this file. It does not exist."});
    EXPECT_EQ(fakes.clock.readings, 3 * 3); // each pause: its start, then two half seconds
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);
}

TEST_F(ExportCommands, OpenSelected) {
    click("PushButton15");
    click("PushButton16");
    EXPECT_EQ(fakes.boxes.messageTexts(),
              (QStringList{"No files selected in list.", "No file selected in Results list."}));

    const QString a = out.filePath("a.jpg");
    test::writeFile(a, "x");
    window->results().append(a, {{"Make", "1"}, {"Model", "2"}});
    window->results().append(out.filePath("gone.jpg"), {{"Make", "3"}});
    fakes.boxes.shown.clear();
    click("PushButton15"); // rows but no selection: one report, nothing opened
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].title, "Application Error");
    EXPECT_TRUE(fakes.desktop.openedPaths.isEmpty());

    auto* view = control<QTreeView>("ListView2");
    // Row 1 is a.jpg's second tag and column 2 its value, so a cell in any of a file's rows
    // selects that file. Row 2 is the missing file.
    view->setCurrentIndex(view->model()->index(1, 2));
    click("PushButton15");
    EXPECT_EQ(fakes.desktop.openedPaths, QStringList{a});
    view->setCurrentIndex(view->model()->index(2, 0));
    click("PushButton15");
    EXPECT_EQ(fakes.boxes.messageTexts().back(), "Can not open this file. It does not exist.");
    EXPECT_EQ(fakes.desktop.openedPaths.size(), 1);
}

} // namespace
