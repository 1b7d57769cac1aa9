// SPDX-License-Identifier: GPL-3.0-or-later
#include "filelist/FileListModel.h"

#include "support/QtPrinters.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace glim;

namespace {

TEST(FileListModel, RowsAppendedUnchangedInOrderWithinTheModelContract) {
    FileListModel model;
    // In Fatal mode the tester checks every change the model signals against the item-model rules
    // and aborts at the first breach.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setHeaderText("Image(s)");
    model.append("/b.jpg");
    // Rows are kept exactly as given: surrounding spaces, a repeat of `/b.jpg` and doubled slashes
    // all stay.
    model.append(QStringList{" /a.jpg ", "/b.jpg", "//x//y.jpg"});
    EXPECT_EQ(model.rows(), (QStringList{"/b.jpg", " /a.jpg ", "/b.jpg", "//x//y.jpg"}));
    model.setText(0, "/c.jpg");
    model.removeAt(1);
    // An index past the end is ignored rather than failing.
    model.removeAt(99); // no such row: nothing
    EXPECT_EQ(model.rows(), (QStringList{"/c.jpg", "/b.jpg", "//x//y.jpg"}));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Image(s)");
    // Cells are shown but not editable in place.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    model.clear();
    EXPECT_EQ(model.count(), 0);
}

} // namespace
