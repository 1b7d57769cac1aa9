#include "platform/FileDialogs.h"

#include "support/QtPrinters.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glim;

namespace {

TEST(FileDialogs, FilterPairsBecomeQtFilters) {
    EXPECT_EQ(
        qtFilterFromPairs("Image Files (*.bmp;*.jpg;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png|"),
        "Image Files (*.bmp;*.jpg;*.jpeg;*.gif;*.png) (*.bmp *.jpg *.jpeg *.gif *.png)");
    EXPECT_EQ(qtFilterFromPairs("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"),
              "Text Files (*.txt) (*.txt);;All Files (*.*) (*)");
}

// A real dialog, as the save and open dialogs make it: the captions read as written, and
// "All Files (*.*)" lets names without a dot through.
TEST(FileDialogs, AllFilesShowsNamesWithoutADot) {
    QTemporaryDir dir;
    QFileDialog dialog(nullptr, "Save", dir.path(),
                       qtFilterFromPairs("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    QStringList captions;
    for (int i = 0; i < types->count(); ++i)
        captions << types->itemText(i);
    EXPECT_EQ(captions, (QStringList{"Text Files (*.txt)", "All Files (*.*)"}));

    dialog.selectNameFilter(dialog.nameFilters().at(1));
    ASSERT_EQ(types->currentIndex(), 1);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->nameFilters(), QStringList{"*"});
    EXPECT_TRUE(QDir::match(model->nameFilters(), "README"));
}

TEST(FileDialogs, AnswerLengthCountsTheSeparators) {
    EXPECT_EQ((OpenFilesAnswer{{}, {}, "/a/b.jpg"}.totalLength()), 8);
    EXPECT_EQ((OpenFilesAnswer{"/a", {"b.jpg", "c.jpg"}, {}}.totalLength()), 2 + 6 + 6);
    EXPECT_TRUE(OpenFilesAnswer{}.isEmpty());
}

} // namespace
