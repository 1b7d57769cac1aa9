// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/ResultsActions.h"
#include "common/NativeText.h"
#include "filelist/FileListModel.h"
#include "results/ResultsModel.h"
#include "support/Fixtures.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace glim;
using glim::test::WindowFixture;

namespace {

// Fixture with a shown window whose results list holds one row per tag: rows 0 and 1 are the first
// file (Make, Model), row 2 is the second file (Make), and row 3 is the first file again (Artist).
class ResultsMenu : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        start();
        window->show();
        // The first file sits in a subfolder, so the folder it opens differs from the temporary
        // folder itself.
        first = folder.filePath("sub/it's $a.jpg");
        second = folder.filePath("b.jpg");
        QDir().mkpath(folder.filePath("sub"));
        test::writeFile(first);
        test::writeFile(second);
        window->results().append(first, {{"Make", "Canon"}, {"Model", "EOS"}});
        window->results().append(second, {{"Make", "Nikon"}});
        window->results().append(first, {{"Artist", "Ann"}});
    }

    // Chooses an entry the way a user does: right-click on the row, then the entry.
    void choose(int row, const QString& entry) {
        auto* view = control<QTreeView>(Control::ResultsList);
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        // The right-click makes the row current; the context menu event is then sent by hand,
        // since the click alone does not open the menu.
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &request);
        auto* menu = control<QMenu>("ResultsMenu");
        ASSERT_NE(menu, nullptr);
        QStringList entries;
        for (QAction* action : menu->actions()) {
            entries << action->text();
            if (action->text() == entry) {
                // Triggering is only valid while the menu is open, which shows the event really
                // reached the view.
                ASSERT_TRUE(menu->isVisible());
                action->trigger();
                // The menu is closed after use, so a later call to choose starts again from a
                // closed menu.
                menu->hide();
                return;
            }
        }
        // Lists every entry found, so a renamed entry shows up in the failure message.
        ADD_FAILURE() << "no entry " << entry.toStdString() << " in " << entries.join(", ").toStdString();
    }

    QTemporaryDir folder;
    QString first, second;
};

TEST_F(ResultsMenu, SearchTheseFilesOnlyMakesTheInputListTheDistinctFilesInFirstSeenOrder) {
    // The list starts with a file absent from the results; it must be replaced, not merged into.
    window->fileList().append(QStringList{"/elsewhere/x.jpg", second});
    choose(0, "Search These Files Only");
    // Rows 0, 2 and 3 name first, second and first again, so the list becomes {first, second}.
    EXPECT_EQ(window->fileList().rows(), (QStringList{first, second}));
    EXPECT_EQ(window->results().rows(), 4); // the results stay until the next search
    EXPECT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.texts().join("|").toStdString();

    window->results().clear(); // nothing to refine: the list stays as it is
    window->resultsActions().searchTheseFilesOnly();
    EXPECT_EQ(window->fileList().rows(), (QStringList{first, second}));
}

TEST_F(ResultsMenu, OpenContainingFolderAndCopyPathActOnTheRowClicked) {
    // Row 1 is the first file's Model tag, so the folder opened is its subfolder.
    choose(1, "Open Containing Folder");
    EXPECT_EQ(fakes.desktop.openedPaths, QStringList{folder.filePath("sub")});
    choose(2, "Copy Path");
    EXPECT_EQ(fakes.clipboard.content, second);
    EXPECT_EQ(fakes.clipboard.files, QStringList{second});
    EXPECT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.texts().join("|").toStdString();
}

TEST_F(ResultsMenu, CopyPathOfANameThatIsNotUtf8ShowsItsBytesAndOffersTheFileItself) {
    const QString odd = decodeBytes("dir\xE9/caf\xE9.jpg");
    window->results().append(odd, {{"Make", "Canon"}});
    // The fixture's four rows come first, so the odd name lands at row 4.
    choose(4, "Copy Path");
    // The text copy writes the undecodable byte as an escape, while the file entry keeps the exact
    // bytes.
    EXPECT_EQ(fakes.clipboard.content, "dir\\xe9/caf\\xe9.jpg");
    ASSERT_EQ(fakes.clipboard.files.size(), 1);
    EXPECT_EQ(encodeBytes(fakes.clipboard.files[0]), QByteArray("dir\xE9/caf\xE9.jpg"));
}

TEST_F(ResultsMenu, WithoutASelectionOrWithTheFolderGoneItSaysSo) {
    // No row has been chosen yet, so both actions report that nothing is selected.
    window->resultsActions().copyPath();
    window->resultsActions().openContainingFolder();
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList(2, "No files selected in list."));
    EXPECT_TRUE(fakes.clipboard.content.isEmpty());

    ASSERT_TRUE(QDir(folder.filePath("sub")).removeRecursively());
    choose(0, "Open Containing Folder");
    EXPECT_EQ(fakes.boxes.messageTexts().last(), "Can not open this folder. It does not exist.");
    EXPECT_TRUE(fakes.desktop.openedPaths.isEmpty());
}

} // namespace
