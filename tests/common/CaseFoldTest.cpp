// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/CaseFold.h"

#include <gtest/gtest.h>

namespace glim {
namespace {

struct FoldCase_ {
    const char* situation;
    const char* haystack;
    const char* needle;
    bool found;
};

class IgnoringCaseTest : public ::testing::TestWithParam<FoldCase_> {};

TEST_P(IgnoringCaseTest, FindsByFullCaseFolding) {
    const auto& c = GetParam();
    EXPECT_EQ(ContainsIgnoringCase(QString::fromUtf8(c.haystack), QString::fromUtf8(c.needle)), c.found);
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
    EXPECT_EQ(FoldCase(u"2019:05:01 10:22"), QStringLiteral("2019:05:01 10:22"));
    EXPECT_EQ(FoldCase(u"ÄÖÜ"), QString::fromUtf8("äöü"));
}

} // namespace
} // namespace glim
