// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/ResultsSelection.h"
#include "common/NativeText.h"
#include "filelist/FileListModel.h"
#include "results/ResultsModel.h"
#include "support/Fixtures.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace glim;
using glim::test::WindowFixture;

namespace {

// Four results found in an order no sort gives back: "img2" and "IMG2" compare equal, and "img10"
// sorts after "img2" only when its digits are read as a number.
class ResultsSort : public WindowFixture {
protected:
    // The window is shown so the header and rows have real geometry for the mouse clicks below.
    // Each file is written to disk and its path kept in `found`, so index r of `found` is also row
    // r of the results in the order found: img2 (0), img10 (1), IMG2 (2), img1 (3).
    void SetUp() override {
        WindowFixture::SetUp();
        start();
        window->show();
        for (const char* name : {"img2.jpg", "img10.jpg", "IMG2.jpg", "img1.jpg"}) {
            found << folder.filePath(name);
            test::writeFile(found.last(), "x");
        }
        // The Make values differ only in case or by a suffix. A sort on the Value column puts both
        // "Canon" rows first, then "nikon" before "Nikon D90", because "nikon" is a prefix of it
        // once case is ignored.
        window->results().append(found[0], {{"Make", "Canon"}});
        window->results().append(found[1], {{"Make", "nikon"}});
        window->results().append(found[2], {{"Make", "Nikon D90"}});
        window->results().append(found[3], {{"Make", "Canon"}});
        // Focus goes to the list so the Space, Menu and Ctrl+C key presses in the tests reach it.
        view = control<QTreeView>(Control::ResultsList);
        view->setFocus();
    }

    // Clicks the middle of the column's header section, with the section number taken straight
    // from the ResultColumn value. For example, a section whose left edge is at 120 and whose
    // width is 80 is clicked at x 160, halfway down the header.
    void clickHeader(ResultColumn column) {
        QHeaderView* header = view->header();
        const int section = int(column);
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    // The row counts in the view's model, so it is a shown (sorted) row and not a row in the order
    // found. The click lands on the centre of that row's Tag cell, and the modifiers let a caller
    // add to the selection, as with Ctrl.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(view->model()->index(row, int(ResultColumn::Tag))).center());
    }
    // The rows as the list shows them, by their index in `found` order.
    QList<int> shown() const {
        // ResultRowOf maps each shown index back to its row in the results. Since SetUp appends in
        // `found` order, that row is also the file's index in `found`.
        QList<int> rows;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            rows << ResultRowOf(view->model()->index(r, 0));
        return rows;
    }
    QStringList paths(const QList<int>& rows) const {
        QStringList out;
        for (int r : rows)
            out << found[r];
        return out;
    }
    // The sort indicator as the header shows it: the column, and whether it goes up.
    std::pair<int, Qt::SortOrder> indicator() const {
        // A section of -1 means no column carries the indicator, which is what an unsorted list
        // shows.
        return {view->header()->sortIndicatorSection(), view->header()->sortIndicatorOrder()};
    }

    // The folder lives as long as the fixture, so the files written in SetUp stay on disk for the
    // whole test.
    QTemporaryDir folder;
    QStringList found;
    QTreeView* view = nullptr;
};

// Before any click the rows show in the order found and no column carries the indicator.
TEST_F(ResultsSort, HeaderClicksSortUpThenDownThenShowTheOrderFoundAgain) {
    EXPECT_EQ(shown(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(indicator().first, -1);

    // Traced expectation: img1 (3) first, then the tied img2 (0) and IMG2 (2), then img10 (1),
    // since 2 < 10 when the digits are read as a number.
    clickHeader(ResultColumn::Image);
    // Numbers as numbers, capitals as small letters; "img2" and "IMG2" stay in the order found.
    EXPECT_EQ(shown(), (QList<int>{3, 0, 2, 1}));
    EXPECT_EQ(indicator(), std::pair(0, Qt::AscendingOrder));
    EXPECT_TRUE(view->header()->isSortIndicatorShown());

    clickHeader(ResultColumn::Image);
    // Equal rows keep the order found when sorted the other way too.
    EXPECT_EQ(shown(), (QList<int>{1, 0, 2, 3}));
    EXPECT_EQ(indicator(), std::pair(0, Qt::DescendingOrder));

    // A third click on the same column clears the sort instead of going up again: the found order
    // returns and the section is back to -1.
    clickHeader(ResultColumn::Image);
    EXPECT_EQ(shown(), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(indicator().first, -1);

    // Value sort: the two "Canon" rows keep their found order, 0 then 3, followed by "nikon" (1)
    // and "Nikon D90" (2).
    clickHeader(ResultColumn::Value);
    EXPECT_EQ(shown(), (QList<int>{0, 3, 1, 2}));
    EXPECT_EQ(indicator(), std::pair(int(ResultColumn::Value), Qt::AscendingOrder));
    // The results themselves keep the order found.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(window->results().cell(r, ResultColumn::Image), found[r]);
}

// After an ascending sort by name, the two new rows are placed by the active sort rather than at
// the bottom. IMG1 (5) ties with img1 (3) and follows it as found later, and img3 (4) sits between
// IMG2 (2) and img10 (1).
TEST_F(ResultsSort, RowsAddedWhileSortedTakeTheirPlaceAndAFilterKeepsTheSort) {
    clickHeader(ResultColumn::Image);
    found << folder.filePath("img3.jpg") << folder.filePath("IMG1.jpg");
    window->results().append(found[4], {{"Make", "Canon"}});
    window->results().append(found[5], {{"Make", "Canon"}});
    EXPECT_EQ(shown(), (QList<int>{3, 5, 0, 2, 4, 1}));

    // The input box answers "img2". Both img2.jpg and IMG2.jpg go, which leaves 4 rows and shows
    // that the match ignores case.
    fakes.boxes.inputAnswers = {"img2"};
    control<QPushButton>(Control::RemoveResultsContaining)->click();
    ASSERT_EQ(window->results().rows(), 4);
    // Column 0's display text is the path, so the rows left are compared as paths in the sort
    // order that was kept.
    QStringList left;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        left << view->model()->index(r, 0).data().toString();
    EXPECT_EQ(left, paths({3, 5, 4, 1}));
}

TEST_F(ResultsSort, TheListsCommandsActOnTheRowsShown) {
    clickHeader(ResultColumn::Image);
    clickHeader(ResultColumn::Image); // shown: img10, img2, IMG2, img1

    // After two clicks the sort is descending, and shown row 3 is img1, which is found index 3 as
    // well. The two-row copy further down is where the shown order and the found order part.
    clickRow(3);
    control<QPushButton>(Control::OpenSelectedFile)->click();
    EXPECT_EQ(fakes.desktop.openedPaths, QStringList{found[3]});

    // Space ticks the row the click made current; no other row is ticked.
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(window->results().isTicked(3));
    EXPECT_FALSE(window->results().isTicked(0));

    // The Menu key opens the context menu, which is looked up by its object name. Its Copy Path
    // action puts the path of the clicked row on the clipboard.
    QTest::keyClick(view, Qt::Key_Menu);
    auto* menu = control<QMenu>("ResultsMenu");
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
        if (action->text() == "Copy Path")
            action->trigger();
    menu->hide();
    EXPECT_EQ(fakes.clipboard.content, found[3]);

    // Shown row 1 is img2 (found 0) and shown row 0 is img10 (found 1). The copy lists them top to
    // bottom as shown, not in click order, with each line holding path, tag and value separated by
    // tabs, and the files on the clipboard follow the same order.
    clickRow(1);
    clickRow(0, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(fakes.clipboard.content, found[1] + "\tMake\tnikon\n" + found[0] + "\tMake\tCanon\n");
    EXPECT_EQ(fakes.clipboard.files, paths({1, 0}));

    std::unique_ptr<QMimeData> dragged(view->model()->mimeData(view->selectionModel()->selectedIndexes()));
    ASSERT_NE(dragged, nullptr);
    const auto url = [](const QString& path) {
        return "file://" + QFile::encodeName(path).toPercentEncoding("/") + "\r\n";
    };
    EXPECT_EQ(dragged->data("text/uri-list"), url(found[1]) + url(found[0]));
}

TEST_F(ResultsSort, ThePreviewShowsTheFileOfTheRowUnderThePointer) {
    // img1 (found 3) is the only file made a real 32x24 image. After the sort it is on top, so the
    // pointer over shown row 0 must bring up its preview; the wait allows up to 30 s for the tip
    // to appear.
    test::makeImage(found[3], 32, 24);
    clickHeader(ResultColumn::Image); // img1 on top
    const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    ASSERT_TRUE(runEventsUntil([this] { return control<QFrame>("PreviewTip")->isVisible(); }, 30000));
    EXPECT_EQ(control<QLabel>("PreviewPath")->text(), found[3]);
}

// The rows of a workbook's first sheet, as the text of its cells in order.
QByteArray SheetText(const QString& workbook) {
    // Reads the sheet XML from the workbook zip with unzip -p, which writes the member to standard
    // output. If unzip does not finish within 30 s the test fails, but whatever output was read so
    // far is still returned.
    QProcess unzip;
    unzip.start("unzip", {"-p", workbook, "xl/worksheets/sheet1.xml"});
    EXPECT_TRUE(unzip.waitForFinished(30000));
    return unzip.readAllStandardOutput();
}

TEST_F(ResultsSort, ExportsAndOpenAllFollowTheOrderShownAndSearchTheseFilesOnlyTheOrderFound) {
    // All four rows are ticked before the sort, by their found indexes.
    for (int r = 0; r < 4; ++r)
        window->results().setTicked(r, true);
    clickHeader(ResultColumn::Image);
    // order is the ascending name order traced in the first test: img1, img2, IMG2, img10.
    const QList<int> order{3, 0, 2, 1};

    const QString csv = folder.filePath("found.csv");
    fakes.dialogs.saveAnswers = {csv};
    control<QPushButton>(Control::SaveResultsAsText)->click();
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList csvPaths;
    // The first line is dropped as a header, and each path is the text before the line's first
    // comma.
    for (const QByteArray& line : file.readAll().split('\n').mid(1))
        if (!line.isEmpty())
            csvPaths << QString::fromUtf8(line.left(line.indexOf(',')));
    EXPECT_EQ(csvPaths, paths(order));

    control<QPushButton>(Control::CopyResults)->click();
    // The clipboard is read only once the boxes have shown at least two messages. Each line's
    // first tab-separated field, trimmed, is taken as a path.
    ASSERT_TRUE(runEventsUntil([this] { return fakes.boxes.shown.size() >= 2; }));
    QStringList copiedPaths;
    for (const QString& line : fakes.clipboard.content.split("\r\n")) // no header line
        if (!line.isEmpty())
            copiedPaths << line.section('\t', 0, 0).trimmed();
    EXPECT_EQ(copiedPaths, paths(order));

    control<QPushButton>(Control::SaveResultsAsSpreadsheet)->click();
    ASSERT_TRUE(runEventsUntil([this] { return fakes.spreadsheet.opened.size() == 1; }));
    const QByteArray sheet = SheetText(fakes.spreadsheet.opened[0]);
    // Each path is looked for as cell text followed by '<', the start of its closing tag. Rising
    // offsets mean the rows were written in shown order; a path not found gives -1, which fails
    // either the sort check or the first-offset check.
    QList<qsizetype> places;
    for (int r : order)
        places << sheet.indexOf(QFile::encodeName(found[r]) + "<");
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()) && places.first() >= 0) << sheet.toStdString();

    control<QPushButton>(Control::OpenAllFiles)->click();
    // Open All is done once the pointer is back to the default. The desktop records each path
    // opened, which must be in shown order.
    ASSERT_TRUE(runEventsUntil([this] { return window->mousePointer() == WindowPointer::Default; }));
    EXPECT_EQ(fakes.desktop.openedPaths, paths(order));

    // Search These Files Only fills the file list in the order found, not the order shown, so the
    // expected list is `found` unchanged.
    clickRow(0);
    QTest::keyClick(view, Qt::Key_Menu);
    for (QAction* action : control<QMenu>("ResultsMenu")->actions())
        if (action->text() == "Search These Files Only")
            action->trigger();
    EXPECT_EQ(window->fileList().rows(), found);
}

} // namespace
