// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MainWindow.h"
#include "app/window/controls/MiddleElidingDelegate.h"
#include "common/NativeText.h"
#include "filelist/FileListModel.h"
#include "results/ResultsModel.h"
#include "support/Fixtures.h"
#include "support/Situation.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <map>

using namespace glim;
using glim::test::WindowFixture;

namespace {

// Enter and Escape in the phrase box, against a real search long enough to be caught running.
class SearchKeys : public WindowFixture {
protected:
    // Each test starts with the shown window, "canon" typed in the focused phrase box, and an
    // empty file list that the test fills to the size it needs.
    void SetUp() override {
        WindowFixture::SetUp();
        image = images.filePath("canon.jpg");
        test::makeCanonImage(image);
        start();
        window->show();
        phrase = control<QLineEdit>(Control::Phrase);
        button = control<QPushButton>(Control::StartFinding);
        phrase->setFocus();
        phrase->setText("canon");
    }

    // Enough rows that the search is still running when the test looks at it: the button only
    // changes back while the window handles events, which the test does not let it do meanwhile.
    void fillInputList(int copies) { window->fileList().append(QStringList(copies, image)); }

    // The caption turns to "Stop" only once the search has begun and the window has handled
    // events.
    bool waitForStopCaption() {
        return runEventsUntil([this] { return button->text() == "Stop"; });
    }

    QTemporaryDir images;
    QString image;
    QLineEdit* phrase = nullptr;
    QPushButton* button = nullptr;
};

class EnterKeyTest : public SearchKeys, public ::testing::WithParamInterface<Qt::Key> {};

// Return and keypad Enter both start a search. Keypad Enter is sent with `KeypadModifier`, as a
// real keypad key carries it.
TEST_P(EnterKeyTest, StartsASearchAsTheButtonDoes) {
    fillInputList(1);
    QTest::keyClick(phrase, GetParam(), GetParam() == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    ASSERT_TRUE(waitForSearch());
    // The one image yields at least two rows, and the first message shown is the summary at the
    // end.
    EXPECT_GE(window->results().rows(), 2);
    EXPECT_TRUE(fakes.boxes.messageTexts().value(0).startsWith("Done.\n\n"));
}

// Names the instantiations after the key, so the two runs can be told apart.
INSTANTIATE_TEST_SUITE_P(Keys, EnterKeyTest, ::testing::Values(Qt::Key_Return, Qt::Key_Enter),
                         [](const auto& row) {
                             return std::string(row.param == Qt::Key_Return ? "Return" : "KeypadEnter");
                         });

TEST_F(SearchKeys, EnterDoesNotStopARunningSearchAndEscapeDoes) {
    // Copies the image 400 times so the run lasts long enough to be caught while running.
    fillInputList(400);
    // Escape with no search running leaves the button and the run as they were.
    QTest::keyClick(button, Qt::Key_Escape); // nothing to stop: nothing happens
    EXPECT_EQ(button->text(), "Start Finding");
    EXPECT_FALSE(window->search().inProgress());

    QTest::keyClick(phrase, Qt::Key_Return);
    ASSERT_TRUE(waitForStopCaption());
    // A second Return during the run neither stops it nor changes the caption.
    QTest::keyClick(phrase, Qt::Key_Return);
    EXPECT_EQ(button->text(), "Stop");
    EXPECT_FALSE(window->search().stopped());

    // Escape stops the run, and the caption returns at once, before the run has wound down.
    QTest::keyClick(phrase, Qt::Key_Escape);
    EXPECT_EQ(button->text(), "Start Finding");
    EXPECT_TRUE(window->search().stopped());
    ASSERT_TRUE(waitForSearch());
    // Each copy gives at least two rows, so a full run over 400 copies gives 800 or more. Fewer
    // shows the run was cut short.
    EXPECT_LT(window->results().rows(), 800);
}

// Whether a press stops a search is the run's to say: a caption is only text, and another
// language's "Stop" (or a skin's) reads otherwise.
TEST_F(SearchKeys, TheRunNotTheCaptionDecidesWhatAPressDoes) {
    fillInputList(400);
    // "Stop" on the button while idle: the click still starts a search.
    button->setText("Stop"); // no search runs: the press starts one all the same
    button->click();
    // Waits for the run to start, shown by `stopped()` turning false.
    ASSERT_TRUE(runEventsUntil([this] { return !window->search().stopped(); }));

    // A different caption during the run must not change what Enter or Escape does.
    button->setText("Anhalten");
    QTest::keyClick(phrase, Qt::Key_Return);
    EXPECT_FALSE(window->search().stopped()) << "Enter stopped the search";
    QTest::keyClick(phrase, Qt::Key_Escape);
    EXPECT_TRUE(window->search().stopped()) << "Escape did not stop the search";
    // On stopping, the caption is put back to what it was before this search, the "Stop" set
    // above, not a fixed English text.
    EXPECT_EQ(button->text(), "Stop") << "the caption from before the search is back";
    ASSERT_TRUE(waitForSearch());
    EXPECT_LT(window->results().rows(), 800);
}

// The results list's keys and selection, over rows put there directly.
class ResultsKeys : public WindowFixture {
protected:
    // Sets up four result rows. Rows 0 and 1 belong to `first`, a file in a subfolder whose name
    // has an apostrophe, a blank and a dollar sign; row 1's value holds a tab, a backslash and a
    // newline. Row 2 belongs to `second`. Row 3 belongs to `odd`, a name built from raw bytes that
    // are not valid UTF-8 and is never written to disk.
    void SetUp() override {
        WindowFixture::SetUp();
        start();
        window->show();
        QDir().mkpath(folder.filePath("sub"));
        first = folder.filePath("sub/it's $a.jpg");
        second = folder.filePath("b.jpg");
        odd = decodeBytes(QFile::encodeName(folder.path()) + "/caf\xe9.jpg");
        test::writeFile(first);
        test::writeFile(second);
        window->results().append(first, {{"Make", "Canon"}, {"Comment", "a\tb\\c\nd"}});
        window->results().append(second, {{"Make", "Nikon"}});
        window->results().append(odd, {{"Artist", "Ann"}});
        view = control<QTreeView>(Control::ResultsList);
        view->setFocus();
    }

    // Clicks the centre of the row's Tag cell, with optional modifiers held.
    void click(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(view->model()->index(row, int(ResultColumn::Tag))).center());
    }
    // Returns the selected rows sorted, so comparisons do not depend on click order.
    QList<int> selected() const {
        QList<int> rows;
        for (const QModelIndex& index : view->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Returns the tick state of every results row, in row order.
    QList<bool> ticks() const {
        QList<bool> out;
        for (int i = 0; i < window->results().rows(); ++i)
            out << window->results().isTicked(i);
        return out;
    }

    QTemporaryDir folder;
    QString first, second, odd;
    QTreeView* view = nullptr;
};

TEST_F(ResultsKeys, ShiftAndCtrlWidenTheSelectionAndCtrlASelectsEveryRow) {
    click(0);
    // Shift extends the selection from row 0 to row 2, and Ctrl then toggles row 1 off.
    click(2, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2}));
    click(1, Qt::ControlModifier);
    EXPECT_EQ(selected(), (QList<int>{0, 2}));
    // A plain click on row 3 resets the selection, and Shift+Up extends it to row 2.
    click(3);
    QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (QList<int>{2, 3}));

    click(1);
    // Ctrl+A selects all four rows, whatever was selected before.
    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2, 3}));
}

TEST_F(ResultsKeys, CtrlCCopiesTheSelectedRowsAsTsvWithTheirFiles) {
    click(3);
    click(0, Qt::ControlModifier);
    click(1, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QString oddShown = displayEscaped(odd);
    EXPECT_EQ(
        fakes.clipboard.content.toStdString(),
        (first + "\tMake\tCanon\n" + first + "\tComment\ta\\tb\\\\c\\nd\n" + oddShown + "\tArtist\tAnn\n")
            .toStdString());
    // The files go by their own bytes, each once.
    EXPECT_EQ(fakes.clipboard.files, (QStringList{first, odd}));
    EXPECT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.texts().join("|").toStdString();

    // A marker is placed first, so "nothing copied" can be seen as the clipboard left untouched.
    fakes.clipboard.content = "kept";
    view->clearSelection();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier); // nothing selected: nothing copied
    EXPECT_EQ(fakes.clipboard.content, "kept");
}

// As U+FFFD, "caf\xe9.jpg" and "caf\xe8.jpg" would look alike; the rows keep the bytes themselves.
TEST_F(ResultsKeys, BothListsShowAByteThatIsNotUtf8AsHex) {
    window->fileList().append(odd);
    // The expected display is the path with the byte that is not UTF-8 written as \x and its hex
    // digits.
    const QString shown = QDir(folder.path()).filePath("caf\\xe9.jpg");
    auto* inputList = control<QTreeView>(Control::InputList);
    const QModelIndex input = inputList->model()->index(0, 0);
    const QModelIndex result = view->model()->index(3, int(ResultColumn::Image));
    for (const QModelIndex& index : {input, result}) {
        EXPECT_EQ(index.data(Qt::DisplayRole).toString(), shown);
        EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), shown);
    }
    // Only the display is escaped; both models still return the original string.
    EXPECT_EQ(window->fileList().text(0), odd);
    EXPECT_EQ(window->results().cell(3, int(ResultColumn::Image)), odd);
}

// Row 0 starts ticked. The selection 0–2 holds unticked rows, so the first Space ticks all three;
// now that all are ticked, the second unticks them. Row 3 is outside the selection and stays
// unticked, and the selection survives both presses.
TEST_F(ResultsKeys, SpaceTicksTheSelectedRowsWhenAnyIsUntickedElseUnticksThem) {
    window->results().setTicked(0, true);
    click(0);
    click(2, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(ticks(), (QList<bool>{true, true, true, false}));
    EXPECT_EQ(selected(), (QList<int>{0, 1, 2}));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(ticks(), (QList<bool>{false, false, false, false}));
}

// The Ctrl-click makes row 2 current, so only its file, `second`, is opened, although row 0 is
// selected as well.
TEST_F(ResultsKeys, OpenSelectedFileOpensTheCurrentRowOfSeveral) {
    click(0);
    click(2, Qt::ControlModifier);
    QTest::mouseClick(control<QPushButton>(Control::OpenSelectedFile), Qt::LeftButton);
    EXPECT_EQ(fakes.desktop.openedPaths, QStringList{second});
}

// Notes the text each cell hands the style to draw, while drawing as the style it stands for.
class CellTextRecorder : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // For each item view cell, records the text and elide mode handed to the style, keyed by (row,
    // column), then draws as usual. `drawn` is mutable because `drawControl` is const.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (const auto* cell = qstyleoption_cast<const QStyleOptionViewItem*>(option);
            cell && element == CE_ItemViewItem)
            drawn[{cell->index.row(), cell->index.column()}] = {cell->text, cell->textElideMode};
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    struct Cell {
        QString text;
        Qt::TextElideMode elideMode = Qt::ElideNone;
    };
    mutable std::map<std::pair<int, int>, Cell> drawn;
};

// Appends row 4 after the four rows from `SetUp`: a long path and a 203-character value.
TEST_F(ResultsKeys, ImageColumnShortensLongPathsInTheMiddleSoTheFileNameShows) {
    const QString path = "/home/ann/Pictures/2019/Holidays in the mountains/day three/IMG_0042.jpg";
    const QString value = QString(200, u'x') + "END";
    window->results().append(path, {{"Make", value}});
    // Built over the view's current style by name, so drawing is unchanged. It is parented to the
    // view because `setStyle` does not take ownership.
    auto* recorder = new CellTextRecorder(view->style()->name());
    recorder->setParent(view); // goes with the view
    view->setStyle(recorder);
    // Rendering into an image makes the view paint every visible cell, so the recorder sees them.
    QImage shot(view->viewport()->size(), QImage::Format_ARGB32);
    view->viewport()->render(&shot);

    const auto image = recorder->drawn.find({4, int(ResultColumn::Image)});
    const auto other = recorder->drawn.find({4, int(ResultColumn::Value)});
    ASSERT_TRUE(image != recorder->drawn.end() && other != recorder->drawn.end());
    const QString shown = image->second.text;
    EXPECT_TRUE(shown.startsWith("/home/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("/IMG_0042.jpg")) << shown.toStdString();
    // U+2026 is the ellipsis that marks where the middle of the path was left out.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    // The other columns are plain cells: whole text, cut at its end by the style.
    EXPECT_EQ(other->second.text, value);
    EXPECT_EQ(other->second.elideMode, Qt::ElideRight);
}

struct ElisionCase {
    const char* situation;
    const char* path;
    /// The column is as wide as this text.
    const char* widthOf;
    /// What the column shows; a "*" stands for the characters a name loses.
    const char* shown;
};

class PathElisionTest : public ::testing::TestWithParam<ElisionCase> {};

// The width is the advance of `widthOf` in Liberation Sans 10. A `shown` without "*" must match
// exactly. With "*", only the start and end are fixed and an ellipsis must appear between them.
// Every result must fit the width.
TEST_P(PathElisionTest, LeavesOutWholeFoldersBeforeAnyOfTheName) {
    const ElisionCase& c = GetParam();
    const QFontMetrics metrics(QFont("Liberation Sans", 10));
    const int width = metrics.horizontalAdvance(QString::fromUtf8(c.widthOf));
    const QString shown = ElidePath(QString::fromUtf8(c.path), metrics, width);
    const QStringList ends = QString::fromUtf8(c.shown).split(u'*');
    if (ends.size() == 1) {
        EXPECT_EQ(shown, ends[0]);
    } else {
        EXPECT_TRUE(shown.startsWith(ends[0]) && shown.endsWith(ends[1]) && shown.contains(QChar(0x2026)))
            << shown.toStdString();
    }
    EXPECT_LE(metrics.horizontalAdvance(shown), width) << shown.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PathElisionTest, ::testing::Values(
    ElisionCase{"a path that fits stays whole",          "/tmp/x/IMG_20190617_143012_HDR.jpg",       "/tmp/x/IMG_20190617_143012_HDR.jpg",   "/tmp/x/IMG_20190617_143012_HDR.jpg"},
    ElisionCase{"the middle folder goes first",          "/home/user/Pictures/2019/IMG_0042.jpg",    "/home/user/…/2019/IMG_0042.jpg",       "/home/user/…/2019/IMG_0042.jpg"},
    ElisionCase{"then the folders after it",             "/home/user/Pictures/2019/IMG_0042.jpg",    "/home/user/…/IMG_0042.jpg",            "/home/user/…/IMG_0042.jpg"},
    ElisionCase{"then those before it",                  "/home/user/Pictures/2019/IMG_0042.jpg",    "/home/…/IMG_0042.jpg",                 "/home/…/IMG_0042.jpg"},
    ElisionCase{"a short folder never outlasts the name","/tmp/x/IMG_20190617_143012_HDR.jpg",       "/…/IMG_20190617_143012_HDR.jpg",       "/…/IMG_20190617_143012_HDR.jpg"},
    ElisionCase{"a relative path has no leading slash",  "photos/2019/june/IMG_0042.jpg",            "photos/…/june/IMG_0042.jpg",           "photos/…/june/IMG_0042.jpg"},
    ElisionCase{"the name alone when no folder fits",    "/home/user/IMG_20190617_143012_HDR.jpg",   "IMG_20190617_143012_HDR.jpg",          "IMG_20190617_143012_HDR.jpg"},
    ElisionCase{"a name too wide keeps its extension",   "/home/user/IMG_20190617_143012_HDR.jpg",   "IMG_20190617_HDR.jpg",                 "IMG*HDR.jpg"},
    ElisionCase{"a hidden name's dot is no extension",   "/home/user/.thumbnail_of_the_holidays",    ".thumbnail_holidays",                  ".thu*ays"}),
    test::SituationName());
// clang-format on

TEST_F(ResultsKeys, SelectedRowsDragOutAsTheirFilesByTheirOwnBytes) {
    // Dragging is offered only from the results list; the input list does not drag.
    EXPECT_TRUE(view->dragEnabled());
    EXPECT_EQ(view->dragDropMode(), QAbstractItemView::DragOnly);
    EXPECT_FALSE(control<QTreeView>(Control::InputList)->dragEnabled());
    click(3);
    click(0, Qt::ControlModifier);
    click(1, Qt::ControlModifier);
    // The selected indexes span every column of rows 0, 1 and 3, yet the URI list names each file
    // once.
    const QModelIndexList dragged = view->selectionModel()->selectedIndexes();
    ASSERT_TRUE(view->model()->flags(dragged.first()) & Qt::ItemIsDragEnabled);
    std::unique_ptr<QMimeData> data(view->model()->mimeData(dragged));
    ASSERT_NE(data, nullptr);
    // The folder is percent-encoded with "/" left as it is. In the expected list, `first` comes
    // once, followed by `odd` with its raw byte percent-encoded; `second` was not selected.
    const QByteArray folderUrl = "file://" + QFile::encodeName(folder.path()).toPercentEncoding("/");
    EXPECT_EQ(data->data("text/uri-list"),
              folderUrl + "/sub/it%27s%20%24a.jpg\r\n" + folderUrl + "/caf%E9.jpg\r\n");
}

// Parameter: the Menu key alone, or Shift+F10.
class MenuKeyTest : public ResultsKeys,
                    public ::testing::WithParamInterface<std::pair<Qt::Key, Qt::KeyboardModifier>> {};

TEST_P(MenuKeyTest, OpensTheRightClickMenuOnTheCurrentRow) {
    // The click and two Down presses make row 2, `second`'s, the current row.
    click(0);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, GetParam().first, GetParam().second);
    auto* menu = control<QMenu>("ResultsMenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    // The menu opens at a point inside the view's visible area, not at the mouse.
    EXPECT_TRUE(view->viewport()->rect().contains(view->viewport()->mapFromGlobal(menu->pos())));
    for (QAction* action : menu->actions())
        if (action->text() == "Copy Path")
            action->trigger();
    // The menu is hidden after the action, so it does not stay open for later tests.
    menu->hide();
    EXPECT_EQ(fakes.clipboard.content, second);
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeyTest,
                         ::testing::Values(std::pair{Qt::Key_Menu, Qt::NoModifier},
                                           std::pair{Qt::Key_F10, Qt::ShiftModifier}),
                         [](const auto& row) {
                             return std::string(row.param.first == Qt::Key_Menu ? "MenuKey" : "ShiftF10");
                         });

class WindowKeys : public WindowFixture {};

// F1 shows exactly the help message, once, from each of the four controls, whichever holds the
// focus.
TEST_F(WindowKeys, F1ShowsTheHelpWhereverTheFocusIs) {
    start();
    window->show();
    for (Control id : {Control::InputList, Control::Phrase, Control::ResultsList, Control::StartFinding}) {
        fakes.boxes.shown.clear();
        auto* focused = control<QWidget>(id);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F1);
        EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{HelpText()}) << RowOf(id).objectName;
    }
}

} // namespace
