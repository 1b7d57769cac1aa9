// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/match/GroupedTag.h"

#include "search/readers/DumpParser.h"
#include "support/Fixtures.h"
#include "support/QtPrinters.h"
#include "support/ScratchFolder.h"
#include "support/Situation.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// One table case: situation labels it in test names and failure output, raw is a tag as a dump
// gives it with its padding, and shown is what ShowGroupedTag must return.
struct GroupedRow {
    const char* situation;
    QString raw;
    QString shown;
};

// Makes gtest show a failing case by its label alone.
void PrintTo(const GroupedRow& row, std::ostream* os) {
    *os << row.situation;
}

class ShowGroupedTagTest : public ::testing::TestWithParam<GroupedRow> {};

// These cases expect the blanks after a closing bracket to shrink to one and blanks at either end
// to go, while blanks inside the name stay; a bracket whose text holds a blank is not taken for a
// group, so the text after it is left as is.
TEST_P(ShowGroupedTagTest, CollapsesThePaddingAfterTheGroup) {
    EXPECT_EQ(ShowGroupedTag(GetParam().raw), GetParam().shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ShowGroupedTagTest, ::testing::Values(
    GroupedRow{"a padded group",                         "[IFD0]          Make",          "[IFD0] Make"},
    GroupedRow{"blanks inside the name stay",            "[ExifIFD]       Date/Time Original  ", "[ExifIFD] Date/Time Original"},
    GroupedRow{"a group as long as its column",          "[XMP-GettyImages] Personality", "[XMP-GettyImages] Personality"},
    GroupedRow{"no group in front",                      "  Camera Model Name   ",        "Camera Model Name"},
    GroupedRow{"a bracket that closes after a blank",    "[not a group] Make",            "[not a group] Make"},
    GroupedRow{"a group without a name",                 "[IFD0]     ",                   "[IFD0]"}),
    test::SituationName());
// clang-format on

// What ExifTool really prints with every tag and its group.
TEST(ShowGroupedTag, TagsOfAGeneratedImageReadWithAllTags) {
    test::ScratchFolder folder;
    const QString image = folder.filePath(QStringLiteral("tagged.jpg"));
    test::makeImage(image);
    // Make is written into two groups, so the dump holds the same tag name twice, once under
    // [IFD0] and once under [XMP-tiff].
    test::writeTags(image, {QStringLiteral("-EXIF:Make=Canon"), QStringLiteral("-XMP-tiff:Make=Canon XMP"),
                            QStringLiteral("-ExifIFD:DateTimeOriginal=2019:05:01 10:22:33")});

    QProcess exiftool;
    // -a keeps duplicate tags, -u adds unknown ones and -G1 puts each tag's group in brackets
    // before its name; -- ends the options, so the image path is never read as one.
    exiftool.start(QStringLiteral("exiftool"), {QStringLiteral("-a"), QStringLiteral("-u"),
                                                QStringLiteral("-G1"), QStringLiteral("--"), image});
    ASSERT_TRUE(exiftool.waitForFinished(60000));
    ASSERT_EQ(exiftool.exitCode(), 0);

    QStringList shown;
    for (const MetadataLine& line : CutDumpIntoLines(QString::fromUtf8(exiftool.readAllStandardOutput()))) {
        const QString tag = ShowGroupedTag(line.tag);
        // After collapsing, no tag may keep a double blank, and because of -G1 every tag must
        // begin with its bracketed group.
        EXPECT_FALSE(tag.contains(QStringLiteral("  "))) << tag.toStdString();
        EXPECT_TRUE(tag.startsWith(u'[')) << tag.toStdString();
        shown << tag + QStringLiteral(" = ") + line.value;
    }
    // The whole collected dump goes into this failure message, so a missing line can be compared
    // with what exiftool printed.
    EXPECT_TRUE(shown.contains(QStringLiteral("[IFD0] Make = Canon"))) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("[XMP-tiff] Make = Canon XMP")));
    EXPECT_TRUE(shown.contains(QStringLiteral("[ExifIFD] Date/Time Original = 2019:05:01 10:22:33")));
    EXPECT_TRUE(shown.contains(QStringLiteral("[File] File Type = JPEG")));
}

} // namespace
