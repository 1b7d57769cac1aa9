// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CaseFold.h"

#include "search/match/MatchRule.h"

#include <gtest/gtest.h>

namespace glim {
namespace {

// One search case: the text searched, the phrase typed, and whether the phrase should be found.
struct FoldCase_ {
    const char* situation;
    const char* haystack;
    const char* needle;
    bool found;
};

class IgnoringCaseTest : public ::testing::TestWithParam<FoldCase_> {};

// A phrase searched for without "Match case" is found by full case folding.
TEST_P(IgnoringCaseTest, FindsByFullCaseFolding) {
    const auto& c = GetParam();
    // Default options leave Match case off, so compile builds a rule that matches by case folding.
    const MatchRule rule = MatchRule::compile(QString::fromUtf8(c.needle), MatchRule::Options{});
    ASSERT_TRUE(rule.isValid());
    // Only a Match verdict counts as found, and every other verdict must agree with found being
    // false.
    EXPECT_EQ(rule.test(QString::fromUtf8(c.haystack)) == MatchRule::Verdict::Match, c.found);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, IgnoringCaseTest, ::testing::Values(
    FoldCase_{"AsciiOtherCase",          "Canon EOS 5D",   "canon",    true},
    FoldCase_{"SharpSFindsDoubleS",      "STRASSE 5",      "straße",   true},
    FoldCase_{"DoubleSFindsSharpS",      "Hauptstraße",    "STRASSE",  true},
    FoldCase_{"GreekFinalSigma",         "ΟΔΟΣ",           "οδος",     true},
    FoldCase_{"LigatureFoldsToLetters",  "ﬁle",            "FILE",     true},
    FoldCase_{"AccentsStayDistinct",     "Café",           "cafe",     false},
    FoldCase_{"AbsentText",              "Nikon",          "canon",    false}
), [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

TEST(FoldCase, KeepsTextThatHasNoCase) {
    // Digits, colons and spaces have no case and come back unchanged, while the upper-case umlauts
    // fold to their lower-case forms.
    EXPECT_EQ(FoldCase(u"2019:05:01 10:22"), QStringLiteral("2019:05:01 10:22"));
    EXPECT_EQ(FoldCase(u"ÄÖÜ"), QString::fromUtf8("äöü"));
}

} // namespace
} // namespace glim
