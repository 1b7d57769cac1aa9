// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileDialogs.h"
#include "platform/qt/QtDesktopServices.h"
#include "support/Fixtures.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// A real dialog, as the save and open dialogs make it: the captions read as written, and
// "All Files (*.*)" lets names without a dot through.
TEST(FileDialogs, AllFilesShowsNamesWithoutADot) {
    // The non-native option makes Qt build its own widgets, so they can be found by object name.
    // HideNameFilterDetails makes the list show only the captions, not the pattern list that
    // qtFilterFromPairs appends.
    QTemporaryDir dir;
    QFileDialog dialog(nullptr, "Save", dir.path(),
                       qtFilterFromPairs("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    // "fileTypeCombo" is the object name Qt's widget dialog gives to its filter list.
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    QStringList captions;
    for (int i = 0; i < types->count(); ++i)
        captions << types->itemText(i);
    // The captions read exactly as in the pairs; the appended "(*.txt)" stays hidden.
    EXPECT_EQ(captions, (QStringList{"Text Files (*.txt)", "All Files (*.*)"}));

    // Choosing "All Files" puts "*" on the file model, so "README", which has no dot, matches;
    // "*.*" would have hidden it.
    dialog.selectNameFilter(dialog.nameFilters().at(1));
    ASSERT_EQ(types->currentIndex(), 1);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->nameFilters(), QStringList{"*"});
    EXPECT_TRUE(QDir::match(model->nameFilters(), "README"));
}

TEST(QtFileDialogsTest, NamesTypedAcrossTwoFoldersKeepTheirFolders) {
    QTemporaryDir dir;
    const QString pics = dir.path() + "/pics";
    QDir().mkpath(pics + "/sub");
    test::writeFile(pics + "/a.jpg", "x");
    test::writeFile(pics + "/sub/b.jpg", "x");

    // The user opens "pics" and types two names, one of them in a sub-folder.
    bool typed = false;
    // With a zero delay, the timer fires once the dialog's modal loop is running. If the active
    // modal widget is not a QFileDialog, or it lacks the name field, nothing is typed and typed
    // stays false.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->setDirectory(pics);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!name) {
            dialog->reject();
            return;
        }
        // The name field takes quoted names separated by spaces; each name is resolved against the
        // current folder.
        name->setText("\"a.jpg\" \"sub/b.jpg\"");
        typed = true;
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog keeps its own accept() protected
    });
    QtFileDialogs dialogs;
    const OpenFilesAnswer answer = dialogs.openFiles("Add File(s)", "Image Files (*.jpg)|*.jpg|");
    ASSERT_TRUE(typed) << "the open dialog did not appear as Qt's own widget dialog";
    // Each typed name comes back as a full path, so "sub/b.jpg" keeps its sub-folder.
    EXPECT_EQ(answer.pickedPaths(), (QStringList{pics + "/a.jpg", pics + "/sub/b.jpg"}));
}

TEST(QtFileDialogsTest, TheSaveDialogTellsTheTypeChosenAndKeepsTheNameAsTyped) {
    QTemporaryDir dir;
    bool typed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Both widgets are looked up before anything is changed; the dialog is rejected at once if
        // either is absent.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!types || !name) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(dir.path());
        types->setCurrentIndex(1); // as the user picks it from the list
        // Qt emits activated only for the user's own choice, not from setCurrentIndex, so it is
        // sent by hand.
        Q_EMIT types->activated(1);
        name->setText("found2");
        typed = true;
        static_cast<QDialog*>(dialog)->accept();
    });
    QtFileDialogs dialogs;
    const SaveFileAnswer answer = dialogs.saveFile(
        "Save", "Text Files (*.txt)|*.txt|CSV Files (*.csv)|*.csv|JSON Lines (*.jsonl)|*.jsonl|");
    ASSERT_TRUE(typed) << "the save dialog did not appear as Qt's own widget dialog";
    // The name stays "found2" with no ".csv" added for the chosen type, and fileType is the index
    // of the chosen pair, 1 for CSV.
    EXPECT_EQ(answer.path, dir.path() + "/found2");
    EXPECT_EQ(answer.fileType, 1);
}

} // namespace
