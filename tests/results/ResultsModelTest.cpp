// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ResultsModel.h"

#include "results/Filters.h"
#include "results/export/AlignedText.h"
#include "results/export/CsvExport.h"
#include "support/MarkedTranslation.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// Drives ResultsModel, the row model behind the results window, through its item-model contract,
// header translation, row layout, filtering and very long text. Each test builds a fresh model and
// appends images with their tag and value pairs. It reads the rows back through cell, header,
// data, flags and isTicked. RemoveEntriesContaining and RemoveEntriesNotContaining rewrite the
// model in place. The first test makes every change under QAbstractItemModelTester in fatal mode,
// so any breach of the contract aborts at once.
TEST(ResultsModel, HoldsTheModelContract) {
    ResultsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.append("/a.jpg", {{"Make", "Canon"}, {"Model", "EOS"}});
    model.append("/b.jpg", {{"Make", "Nikon"}});
    model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole);
    RemoveEntriesContaining(model, "b.jpg");
    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// The window shows its headers in the user's language; what is saved, copied or exported keeps
// the English ones, which are read from the same model.
TEST(ResultsModel, TheWindowsHeadersAreTranslatedAndTheExportedOnesAreNot) {
    ResultsModel model;
    model.append("/a.jpg", {{"Make", "Canon"}});
    // While marked is alive, the display role gives each header wrapped in « », but header() and
    // the exporters still give the English text.
    const test::MarkedTranslation marked;
    const char* const english[] = {"Image", "Metadata Tag", "Value"};
    for (int c = 0; c < ResultColumnCount; ++c) {
        EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), u'«' + QString(english[c]) + u'»');
        EXPECT_EQ(model.header(c), english[c]);
    }
    // The widest cell of the image column, "/a.jpg" at six units, sets its width, so "Image" gains
    // one blank before its TAB.
    EXPECT_EQ(AlignedHeaderLine(model, ColumnWidths(model, true)), "Image \tMetadata Tag\tValue\t");
    EXPECT_EQ(CsvHeader(), "Image,Metadata Tag,Value\r\n");
}

TEST(ResultsModel, RowsInOrderUntickedAndTickableOnlyInTheFirstColumn) {
    ResultsModel model;
    // An empty value still makes a row of its own, row 1.
    model.append("/a.jpg", {{"Make", "Canon"}, {"Comment", ""}});
    // This row's fourth field is true, yet the loop below reads every row back as Unchecked.
    model.append({{"/b.jpg", "Artist", "Ann", true}});
    ASSERT_EQ(model.rows(), 3);
    EXPECT_EQ(model.cell(1, 0), u"/a.jpg");
    EXPECT_EQ(model.cell(1, 1), u"Comment");
    EXPECT_EQ(model.cell(1, 2), u"");
    EXPECT_EQ(model.data(model.index(2, 2), Qt::DisplayRole).toString(), "Ann");
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(model.data(model.index(r, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), "x", Qt::EditRole));
}

TEST(ResultsModel, FilteringKeepsOrderTicksAndText) {
    ResultsModel model;
    for (int i = 0; i < 3000; ++i)
        model.append(QString("/photos/%1/img%2.jpg").arg(i % 2 ? "keep" : "drop").arg(i),
                     {{"Tag", QString("value %1").arg(i)}, {"Other", "x"}});
    // Each image gives two rows, so rows 2 and 3 belong to img1, and row 3 is its Other row.
    model.setTicked(3, true); // a row of img1, kept
    // Matching ignores case, so "DROP" removes the rows of the 1500 even-numbered images, 3000 in
    // all. Of 6000 rows, 3000 remain, img1's pair comes first, and the ticked row moves to index
    // 1.
    EXPECT_EQ(RemoveEntriesContaining(model, "DROP"), 3000);
    ASSERT_EQ(model.rows(), 3000);
    EXPECT_EQ(model.cell(0, 0), u"/photos/keep/img1.jpg");
    EXPECT_EQ(model.cell(1, 2), u"x");
    EXPECT_TRUE(model.isTicked(1));
    EXPECT_FALSE(model.isTicked(0));
    EXPECT_EQ(model.cell(2999, 2), u"x");
    // The last kept image, img2999, fills rows 2998 and 2999 in its appended order.
    EXPECT_EQ(model.cell(2998, 2), u"value 2999");
    // Only img1.jpg contains the whole text "img1.jpg", so its two rows stay and the other 2998
    // go.
    EXPECT_EQ(RemoveEntriesNotContaining(model, "img1.jpg"), 2998);
    EXPECT_EQ(model.rows(), 2);
}

TEST(ResultsModel, LongTextLargerThanABlockIsKeptWhole) {
    ResultsModel model;
    // 3 << 20 is 3145728 UTF-16 units of one letter.
    const QString huge(3 << 20, u'v');
    model.append("/a.jpg", {{"Big", huge}, {"Small", "s"}});
    EXPECT_EQ(model.cell(0, 2).size(), huge.size());
    EXPECT_EQ(model.cell(1, 2), u"s");
}

} // namespace
