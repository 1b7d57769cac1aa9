// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/NaturalOrder.h"

#include <gtest/gtest.h>

using namespace glim;

namespace {

// One row: two names and the expected sign of comparing them.
struct OrderCase {
    const char* situation;
    const char16_t* first;
    const char16_t* second;
    int expected; // the sign of NaturalCompare(first, second)
};

class NaturalOrderTest : public ::testing::TestWithParam<OrderCase> {};

// Maps any result to -1, 0 or 1, so only the sign of NaturalCompare is checked: Sign(-7) is -1.
int Sign(int n) {
    return (n > 0) - (n < 0);
}

// Each row is checked both ways, so a swapped pair must give the opposite sign and an equal pair
// must give 0 either way.
TEST_P(NaturalOrderTest, ComparesAsAPersonReads) {
    const OrderCase& c = GetParam();
    // Digit runs compare as numbers: leading zeros are ignored, and runs longer than any integer
    // still compare by value. Letters compare case-folded, including "É" against "é". Digits sort
    // before letters, a name that starts another sorts first, and the empty string sorts before
    // anything.
    EXPECT_EQ(Sign(NaturalCompare(c.first, c.second)), c.expected);
    EXPECT_EQ(Sign(NaturalCompare(c.second, c.first)), -c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, NaturalOrderTest, ::testing::Values(
    OrderCase{"NumberOfOneDigitBeforeTwo",        u"img2.jpg",             u"img10.jpg",            -1},
    OrderCase{"CapitalsAsSmallLetters",           u"IMG2.jpg",             u"img2.jpg",              0},
    OrderCase{"CapitalsAmongSmallLetters",        u"a.jpg",                u"B.jpg",                -1},
    OrderCase{"LeadingZerosDoNotCount",           u"img02.jpg",            u"img2.jpg",              0},
    OrderCase{"NumberLongerThanAnyInteger",       u"f123456789012345678901", u"f99",                  1},
    OrderCase{"NumberSharingItsFirstDigits",      u"x19",                  u"x100",                 -1},
    OrderCase{"NumbersInsideAValue",              u"2019:05:01 9:00",      u"2019:05:01 10:00",     -1},
    OrderCase{"DigitsBeforeLetters",              u"a1",                   u"ab",                   -1},
    OrderCase{"ShorterFirstWhenOneStartsTheOther", u"/p/a",                u"/p/a.jpg",             -1},
    OrderCase{"EmptyFirst",                       u"",                     u"a",                    -1},
    OrderCase{"LettersOfOtherScriptsFolded",      u"\u00c9t\u00e9",        u"\u00e9t\u00e9",         0}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

} // namespace
