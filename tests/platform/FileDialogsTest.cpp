// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileDialogs.h"

#include "support/Fixtures.h"
#include "support/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

using namespace glim;

namespace {

// qtFilterFromPairs turns "caption|patterns|" pairs into Qt filters: each caption is kept as
// written, its patterns follow in parentheses with semicolons turned to spaces, and pairs are
// joined by ";;". The closing bar ends the last pair without adding an empty one.
TEST(FileDialogs, FilterPairsBecomeQtFilters) {
    EXPECT_EQ(
        qtFilterFromPairs("Image Files (*.bmp;*.jpg;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png|"),
        "Image Files (*.bmp;*.jpg;*.jpeg;*.gif;*.png) (*.bmp *.jpg *.jpeg *.gif *.png)");
    // "*.*" becomes "*", so names without a dot still match under the second pair.
    EXPECT_EQ(qtFilterFromPairs("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"),
              "Text Files (*.txt) (*.txt);;All Files (*.*) (*)");
}

TEST(FileDialogs, AnswerLengthCountsTheSeparators) {
    // A single path counts just its own length: "/a/b.jpg" is 8.
    EXPECT_EQ((OpenFilesAnswer{{}, {}, "/a/b.jpg"}.totalLength()), 8);
    // The folder counts its length, and each name counts its length plus one separator: 2 for
    // "/a", then 5 + 1 for each "b.jpg"-sized name, giving 14.
    EXPECT_EQ((OpenFilesAnswer{"/a", {"b.jpg", "c.jpg"}, {}}.totalLength()), 2 + 6 + 6);
    // An answer with no folder, no names and no single path is empty.
    EXPECT_TRUE(OpenFilesAnswer{}.isEmpty());
}

// One row: the paths as picked, with the folder and relative names that openFilesAnswerFromPaths
// should split them into.
struct PickedCase {
    const char* situation;
    QStringList picked; // as the dialog returns them
    QString folder;
    QStringList names;
};

// What the test listing shows for the row, so that ctest's names stay readable and stable.
void PrintTo(const PickedCase& row, std::ostream* os) {
    *os << row.situation;
}

class PickedFilesTest : public ::testing::TestWithParam<PickedCase> {};

// pickedPaths must rebuild the picked list exactly and in order. The folder is the deepest whole
// folder shared by all paths: "/p/ab" and "/p/a" share "/p", not "/p/a". At the root the folder is
// "/" and names carry no leading slash, and a file picked twice keeps both entries.
TEST_P(PickedFilesTest, EachFileComesBackAsItsOwnPath) {
    const OpenFilesAnswer answer = openFilesAnswerFromPaths(GetParam().picked);
    EXPECT_EQ(answer.folder, GetParam().folder);
    EXPECT_EQ(answer.names, GetParam().names);
    EXPECT_EQ(answer.pickedPaths(), GetParam().picked);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PickedFilesTest, ::testing::Values(
    PickedCase{"OneFolder",              {"/pics/a.jpg", "/pics/b.jpg"},          "/pics",  {"a.jpg", "b.jpg"}},
    PickedCase{"AFileOfASubFolder",      {"/pics/a.jpg", "/pics/sub/b.jpg"},      "/pics",  {"a.jpg", "sub/b.jpg"}},
    PickedCase{"SubFolderFileFirst",     {"/pics/sub/b.jpg", "/pics/a.jpg"},      "/pics",  {"sub/b.jpg", "a.jpg"}},
    PickedCase{"SiblingFolders",         {"/p/x/a.jpg", "/p/y/b.jpg"},            "/p",     {"x/a.jpg", "y/b.jpg"}},
    PickedCase{"NamesSharingAPrefix",    {"/p/ab/a.jpg", "/p/a/b.jpg"},           "/p",     {"ab/a.jpg", "a/b.jpg"}},
    PickedCase{"OnlyTheRootInCommon",    {"/a/x.jpg", "/b/y.jpg"},                "/",      {"a/x.jpg", "b/y.jpg"}},
    PickedCase{"FilesOfTheRoot",         {"/x.jpg", "/y.jpg"},                    "/",      {"x.jpg", "y.jpg"}},
    PickedCase{"TheSameFileTwice",       {"/p/a.jpg", "/p/a.jpg"},                "/p",     {"a.jpg", "a.jpg"}}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

TEST(FileDialogs, OnePickedFileIsItsPathUnchanged) {
    // A single pick is kept verbatim in singlePath, doubled slash and all, rather than being split
    // into a folder and a name.
    const OpenFilesAnswer answer = openFilesAnswerFromPaths({"/photos//one.jpg"});
    EXPECT_EQ(answer.singlePath, "/photos//one.jpg");
    EXPECT_EQ(answer.pickedPaths(), QStringList{"/photos//one.jpg"});
    // No picks give an empty answer.
    EXPECT_TRUE(openFilesAnswerFromPaths({}).isEmpty());
}

} // namespace
