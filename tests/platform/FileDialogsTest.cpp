#include "platform/FileDialogs.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace glim;

namespace {

TEST(FileDialogs, FilterPairsBecomeQtFilters) {
    EXPECT_EQ(qtFilterFromPairs("Image Files (*.bmp;*.jpg;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png|"),
              "Image Files (*.bmp *.jpg *.jpeg *.gif *.png)");
    EXPECT_EQ(qtFilterFromPairs("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"),
              "Text Files (*.txt);;All Files (*.*)");
}

TEST(FileDialogs, AnswerLengthCountsTheSeparators) {
    EXPECT_EQ((OpenFilesAnswer{{}, {}, "/a/b.jpg"}.totalLength()), 8);
    EXPECT_EQ((OpenFilesAnswer{"/a", {"b.jpg", "c.jpg"}, {}}.totalLength()), 2 + 6 + 6);
    EXPECT_TRUE(OpenFilesAnswer{}.isEmpty());
}

} // namespace
