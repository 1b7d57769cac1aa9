// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/FileListModel.h"
#include "support/Fixtures.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <sys/stat.h>

using namespace glim;
using glim::test::WindowFixture;

namespace {

// Starts a window, then writes a small tree of files for the adding tests. The tree holds b.jpg,
// A.png, ~lock.jpg, inner/c.JPG, inner/deeper/d.jpg, second/e.gif and a loose.txt beside them.
class AddingFiles : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The window is started before the files exist; nothing is read from them until a test
        // adds them.
        start();
        tree = files.path() + "/tree";
        QDir().mkpath(tree + "/inner/deeper");
        QDir().mkpath(files.path() + "/second");
        // ~lock.jpg never shows up in any expected list, so the walks leave it out even though its
        // extension matches.
        for (const char* f : {"/tree/b.jpg", "/tree/A.png", "/tree/~lock.jpg", "/tree/inner/c.JPG",
                              "/tree/inner/deeper/d.jpg", "/second/e.gif", "/loose.txt"})
            test::writeFile(files.path() + f, "x");
    }
    // The paths the file list shows, in row order.
    QStringList rows() { return window->fileList().rows(); }
    // Clicks through a real mouse event sent by QTest rather than calling the button's click().
    void click(Control id) { QTest::mouseClick(control<QPushButton>(id), Qt::LeftButton); }

    // Holds the test files and is removed with the fixture.
    QTemporaryDir files;
    QString tree;
};

TEST_F(AddingFiles, FileDialogAnswers) {
    // No answer is queued for the fake dialog, so this press meets a cancel.
    click(Control::AddImageFiles); // cancelled
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(fakes.dialogs.titles, QStringList{"Add File(s) - Use Ctrl & Shift to select multiple files"});
    EXPECT_EQ(fakes.dialogs.filters,
              QStringList{"Image Files (*.bmp;*.jpg;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png|"});

    // Each answer holds a folder, a list of names and a single path. A single path is added
    // exactly as returned, double slash and all. Several names are joined to the folder, keeping
    // the duplicate a.jpg and the non-image b.txt.
    fakes.dialogs.openAnswers.push_back({{}, {}, "/photos//one.jpg"});           // one file: as returned
    fakes.dialogs.openAnswers.push_back({"/", {"a.jpg", "b.txt", "a.jpg"}, {}}); // several, in the root
    click(Control::AddImageFiles);
    click(Control::AddImageFiles);
    EXPECT_EQ(rows(), (QStringList{"/photos//one.jpg", "/a.jpg", "/b.txt", "/a.jpg"}));
    // Neither press shows a box.
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

// The 3000 names are more than one press accepts: nothing at all is added, and one message points
// to the other button.
TEST_F(AddingFiles, TooManyFilesAreRefusedWithOneMessage) {
    QStringList names;
    for (int i = 0; i < 3000; ++i)
        names << QString("holiday-photo-%1.jpg").arg(i, 5, 10, QChar('0'));
    fakes.dialogs.openAnswers.push_back({"/photos", names, {}});
    click(Control::AddImageFiles);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(fakes.boxes.messageTexts(),
              QStringList{
                  "You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button."});
}

TEST_F(AddingFiles, FolderScanPromptsAndSettings) {
    // An empty answer at the extension prompt counts as a cancel. The folder browser is never
    // shown, and "none", the default for an absent key, shows the setting was not written.
    fakes.boxes.inputAnswers = {""}; // cancelled at the prompt
    click(Control::AddFolderOfImages);
    EXPECT_EQ(fakes.boxes.shown.back().text, "Enter file extension to load:\r\r(* for all files, txt for all "
                                             "txt files, doc for all doc files, etc.)");
    EXPECT_EQ(fakes.boxes.inputDefaults, QStringList{"jpg"});
    EXPECT_EQ(settings->read(AppName, SectionName, "Extension", "none"), "none");
    EXPECT_TRUE(fakes.dialogs.prompts.isEmpty());

    // The extension is stored before the folder browser opens, so cancelling the browser still
    // keeps "png".
    fakes.boxes.inputAnswers = {"png"}; // then the folder browser is cancelled
    click(Control::AddFolderOfImages);
    EXPECT_EQ(settings->read(AppName, SectionName, "Extension", "none"), "png");
    EXPECT_EQ(fakes.dialogs.prompts, QStringList{"Please select folder:"});
    // The first browse starts from an empty folder because no LastFolder is stored yet.
    EXPECT_EQ(fakes.dialogs.startFolders, QStringList{""});
    EXPECT_TRUE(rows().isEmpty());

    fakes.boxes.inputAnswers = {"jpg"};
    // The "jpg" filter matches c.JPG whatever its case, leaves out A.png, and passes over
    // ~lock.jpg. Rows come in the walk's order, from the top folder down.
    fakes.dialogs.folderAnswers = {tree};
    click(Control::AddFolderOfImages);
    ASSERT_TRUE(waitForWalk());
    // The prompt now offers the extension saved by the previous press.
    EXPECT_EQ(fakes.boxes.inputDefaults.back(), "png");
    EXPECT_EQ(settings->read(AppName, SectionName, "LastFolder", ""), tree);
    EXPECT_EQ(rows(), (QStringList{tree + "/b.jpg", tree + "/inner/c.JPG", tree + "/inner/deeper/d.jpg"}));
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);

    fakes.boxes.inputAnswers = {"*"};
    fakes.dialogs.folderAnswers = {tree};
    click(Control::AddFolderOfImages);
    ASSERT_TRUE(waitForWalk());
    // The second browse starts in the folder chosen last.
    EXPECT_EQ(fakes.dialogs.startFolders.back(), tree);
    // With "*" the walk adds four files, since ~lock.jpg is still left out. Rows already in the
    // list from the previous press are added again.
    EXPECT_EQ(rows().size(), 3 + 4); // the same files again, and A.png
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{});
}

// Drives drag and drop onto the input list's viewport with synthetic events.
class Drops : public AddingFiles {
protected:
    // Reports whether the list accepts a drag entering with this data, the way a real drag asks
    // before dropping.
    bool dragOver(QMimeData* data) {
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control<QTreeView>(Control::InputList)->viewport(), &enter);
        return enter.isAccepted();
    }
    // Drops and then lets the window run until the folder walk, if any, is over.
    void drop(const QStringList& paths) {
        dropNow(paths);
        ASSERT_TRUE(waitForWalk());
    }
    // Without letting the window handle anything after: a folder's walk is still going.
    void dropNow(const QStringList& paths) {
        // The mime data lives on this stack frame, so the events sent below use it before it goes.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        // A drop is only sent after the enter was accepted, as in a real drag.
        ASSERT_TRUE(dragOver(&data));
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control<QTreeView>(Control::InputList)->viewport(), &event);
        EXPECT_TRUE(event.isAccepted());
    }
};

// Dropped files are added in the order given, even a text file and a path that does not exist.
TEST_F(Drops, FilesInOrderWhateverTheirType) {
    const QString a = files.path() + "/loose.txt", b = tree + "/b.jpg", c = files.path() + "/not-there.bin";
    drop({a, b, c});
    EXPECT_EQ(rows(), (QStringList{a, b, c}));
}

TEST_F(Drops, FoldersAreWalkedForEveryFileTypeEachOnce) {
    // A FIFO is no file to read: a reader would wait on it for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(tree + "/inner/pipe.jpg").constData(), 0644), 0);
    // pipe.jpg is absent from the expected rows, so the walk passes over it instead of waiting on
    // it.
    drop({tree, files.path() + "/second"});
    EXPECT_EQ(rows(), (QStringList{tree + "/A.png", tree + "/b.jpg", tree + "/inner/c.JPG",
                                   tree + "/inner/deeper/d.jpg", files.path() + "/second/e.gif"}));
    window->fileList().clear();
    // A folder and a loose file in one drop: the folder's files come first, then the file, in the
    // order dropped.
    drop({files.path() + "/second", files.path() + "/loose.txt"});
    EXPECT_EQ(rows(), (QStringList{files.path() + "/second/e.gif", files.path() + "/loose.txt"}));
}

TEST_F(Drops, AFolderIsWalkedOffTheWindowsThreadUnderTheHourglassAndTheListWaitsForIt) {
    window->fileList().append("/p/first.jpg");
    auto* view = control<QTreeView>(Control::InputList);
    // Gives the list a current row so the Delete key below has a row to act on.
    view->setCurrentIndex(view->model()->index(0, 0));
    // Queued before the drop: the window must not handle it until the drop's handler has ended.
    bool handledMidway = false;
    // Queued, so it runs only when the event loop gets control again.
    QMetaObject::invokeMethod(
        window.get(), [&] { handledMidway = true; }, Qt::QueuedConnection);
    // sendEvent runs the drop's handler to its end before returning. The queued call is still
    // pending afterwards, so the handler did not spin the event loop.
    dropNow({tree});
    EXPECT_FALSE(handledMidway);
    EXPECT_TRUE(window->inputList().walking());
    EXPECT_EQ(window->mousePointer(), WindowPointer::Hourglass);

    // Meanwhile rows are neither removed nor put between the walk's own; a search that ends
    // leaves the hourglass to the walk.
    QTest::keyClick(view, Qt::Key_Delete);
    click(Control::ClearList);
    fakes.dialogs.openAnswers.push_back({{}, {}, "/p/picked.jpg"});
    click(Control::AddImageFiles);
    dropNow({files.path() + "/loose.txt"});
    // An attempt to set the normal pointer mid-walk is overridden, because the hourglass belongs
    // to the walk until it ends.
    window->setMousePointer(WindowPointer::Default);
    EXPECT_EQ(window->mousePointer(), WindowPointer::Hourglass);
    EXPECT_EQ(rows(), QStringList{"/p/first.jpg"});

    ASSERT_TRUE(waitForWalk());
    EXPECT_TRUE(handledMidway);
    EXPECT_EQ(rows(),
              (QStringList{"/p/first.jpg", tree + "/A.png", tree + "/b.jpg", tree + "/inner/c.JPG",
                           tree + "/inner/deeper/d.jpg", "/p/picked.jpg", files.path() + "/loose.txt"}));
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);
    EXPECT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.texts().join("|").toStdString();
}

TEST_F(Drops, ClosingTheWindowDuringAWalkEndsIt) {
    // Two folders keep the walk busy long enough to still be going at the reset.
    dropNow({tree, files.path() + "/second"});
    EXPECT_TRUE(window->inputList().walking());
    window.reset(); // waits for the walk's thread, which stops at its next folder
    SUCCEED();
}

TEST_F(Drops, TextWithoutFilesIsRefused) {
    QMimeData text;
    text.setText("just some words");
    EXPECT_FALSE(dragOver(&text));
    QMimeData web;
    // An http URL is not a local file, so it is refused like plain text.
    web.setUrls({QUrl("https://example.org/a.jpg")});
    EXPECT_FALSE(dragOver(&web));
    EXPECT_TRUE(rows().isEmpty());
}

// Reorders rows of a shown list by pressing on a row and moving the mouse over others.
class Reordering : public AddingFiles {
protected:
    void fill(const QStringList& paths) { window->fileList().append(paths); }
    // The centre of a row's rectangle in viewport coordinates, the point the mouse events are sent
    // to.
    QPoint centreOf(int row) {
        auto* view = control<QTreeView>(Control::InputList);
        return view->visualRect(view->model()->index(row, 0)).center();
    }
    // A move carries no triggering button but holds the pressed buttons; a press or release names
    // LeftButton as the button.
    void send(QEvent::Type type, int row, Qt::MouseButtons buttons) {
        auto* viewport = control<QTreeView>(Control::InputList)->viewport();
        const QPoint at = centreOf(row);
        QMouseEvent e(type, at, viewport->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &e);
    }
    int selectedRow() {
        auto rows = control<QTreeView>(Control::InputList)->selectionModel()->selectedRows();
        // -1 when nothing is selected.
        return rows.isEmpty() ? -1 : rows.first().row();
    }
    void SetUp() override {
        AddingFiles::SetUp();
        window->resize(window->size());
        window->show();
        // The window must be exposed so that visualRect and indexAt give real geometry.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

// Row 1 (/2.jpg) is pressed, and each move onto a lower row carries it one place down. After
// passing rows 2 and 3 it sits at index 3 and stays selected.
TEST_F(Reordering, MovingRowTwoDownCarriesItToRowFour) {
    fill({"/1.jpg", "/2.jpg", "/3.jpg", "/4.jpg", "/5.jpg"});
    send(QEvent::MouseButtonPress, 1, Qt::LeftButton);
    send(QEvent::MouseMove, 2, Qt::LeftButton);
    send(QEvent::MouseMove, 3, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 3, Qt::NoButton);
    EXPECT_EQ(rows(), (QStringList{"/1.jpg", "/3.jpg", "/4.jpg", "/2.jpg", "/5.jpg"}));
    EXPECT_EQ(selectedRow(), 3);
}

TEST_F(Reordering, DragPointerWhileMovingAndScrollingAtTheEdges) {
    // The pointer image is copied into the program folder, and the second start picks it up. A
    // press then shows a bitmap cursor.
    QFile::copy(test::binDir() + "/drag.ico", programDir.filePath("drag.ico"));
    start(); // again, now with the pointer file in the program folder
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QStringList many;
    for (int i = 0; i < 40; ++i)
        many << QString("/%1.jpg").arg(i, 2, 10, QChar('0'));
    fill(many);
    auto* view = control<QTreeView>(Control::InputList);
    auto* viewport = view->viewport();
    // The last row whose point two pixels above the viewport's bottom edge lies inside it.
    const int lastVisible = view->indexAt(QPoint(5, viewport->height() - 2)).row();
    // The row after it lies below the edge until the list scrolls.
    ASSERT_FALSE(
        viewport->rect().contains(view->visualRect(view->model()->index(lastVisible + 1, 0)).center()));
    ASSERT_GT(lastVisible, 2);
    ASSERT_LT(lastVisible, 39);

    // Pressed one row above the last visible one, so a single step down reaches lastVisible.
    send(QEvent::MouseButtonPress, lastVisible - 1, Qt::LeftButton);
    EXPECT_EQ(viewport->cursor().shape(), Qt::BitmapCursor);
    const QPoint nearBottom(5, viewport->height() - 2);
    // One move near the bottom edge does two things: it carries the row down one place and
    // scrolls, so the next row comes into view.
    QMouseEvent move(QEvent::MouseMove, nearBottom, viewport->mapToGlobal(nearBottom), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    // For example, if lastVisible is 12, row 12 now holds /11.jpg.
    EXPECT_EQ(rows()[lastVisible], QString("/%1.jpg").arg(lastVisible - 1, 2, 10, QChar('0')));
    EXPECT_TRUE(
        viewport->rect().contains(view->visualRect(view->model()->index(lastVisible + 1, 0)).center()));

    send(QEvent::MouseButtonRelease, lastVisible, Qt::NoButton);
    // Releasing ends the move and the drag pointer goes.
    EXPECT_NE(viewport->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(Reordering, EqualPathsAndRemovedRowsAreLeftAlone) {
    fill({"/1.jpg", "/same.jpg", "/same.jpg", "/4.jpg"});
    // Moving a row onto another with the same path leaves the order as it was.
    send(QEvent::MouseButtonPress, 1, Qt::LeftButton);
    send(QEvent::MouseMove, 2, Qt::LeftButton);
    EXPECT_EQ(rows(), (QStringList{"/1.jpg", "/same.jpg", "/same.jpg", "/4.jpg"}));
    send(QEvent::MouseButtonRelease, 2, Qt::NoButton);

    // The row last clicked is removed; a later press on empty space and a move act on nothing.
    window->inputList().removeSelectedRow();
    const QStringList before = rows();
    // A row move is begun with its row already removed, so a move that follows has no row to
    // carry.
    window->inputList().beginRowMove();
    send(QEvent::MouseMove, 0, Qt::LeftButton);
    EXPECT_EQ(rows(), before);
}

} // namespace
