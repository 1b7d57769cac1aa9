// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/match/TagPattern.h"

#include "support/QtPrinters.h"
#include "support/Situation.h"

#include <gtest/gtest.h>

using namespace glim;

namespace {

// One glob-and-tag case: glob is the pattern as typed, tag is the name as shown, and matches is
// the expected answer.
struct TagRow {
    const char* situation;
    QString glob;
    QString tag;
    bool matches;
};

// Names a failing row by its situation instead of printing its fields.
void PrintTo(const TagRow& row, std::ostream* os) {
    *os << row.situation;
}

// Runs ComparesTheWholeShownTag once for each row of the table below.
class TagPatternMatches : public ::testing::TestWithParam<TagRow> {};

// The whole tag must match, as the "Make" and "Make And Model" rows show. A star takes any run
// including '/', '?' takes one character, and a bracket set takes one character, negated by '!' or
// '^'. An unclosed '[' and a backslash are literal, and a ']' placed first inside a set is a
// member.
TEST_P(TagPatternMatches, ComparesTheWholeShownTag) {
    // Builds a fresh TagPattern for each row. Case folds beyond ASCII, so the Kelvin sign U+212A
    // matches the 'K' of "Kelvin". U+1D400, two UTF-16 units, does not match the 'A' of "Ab", yet
    // '?' takes it as one character.
    EXPECT_EQ(TagPattern(GetParam().glob).matches(GetParam().tag), GetParam().matches);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TagPatternMatches, ::testing::Values(
    TagRow{"a plain name is the whole tag",           "Make",           "Make",                     true},
    TagRow{"a plain name is not part of a tag",       "Make",           "Make And Model",           false},
    TagRow{"case is ignored",                         "gps*",           "GPS Altitude",             true},
    TagRow{"case is ignored beyond ASCII",            "ÄNDERUNG",       "Änderung",                 true},
    TagRow{"a plain name ignores case",               "iso",            "ISO",                      true},
    TagRow{"a plain name is the same length",         "ISO",            "ISO Speed",                false},
    TagRow{"a letter beyond ASCII folds to a plain name's letter", "Kelvin", "\u212Aelvin",        true},
    TagRow{"a letter beyond the basic plane is no plain name's letter", "Ab", "\U0001D400b",       false},
    TagRow{"a star takes any run, slashes too",       "Date*Original",  "Date/Time Original",       true},
    TagRow{"a star takes nothing",                    "Make*",          "Make",                     true},
    TagRow{"stars on both sides",                     "*date*",         "File Modification Date/Time", true},
    TagRow{"a star has to give back what follows",    "*a*a",           "banana",                   true},
    TagRow{"a star cannot make up a missing end",     "*Time",          "Date/Time Original",       false},
    TagRow{"a question mark is one character",        "IFD?",           "IFD0",                     true},
    TagRow{"a question mark is not zero characters",  "IFD0?",          "IFD0",                     false},
    TagRow{"a question mark is one letter beyond the basic plane", "?b", "\U0001D400b",             true},
    TagRow{"a set of letters",                        "[XY] Resolution", "Y Resolution",            true},
    TagRow{"a set outside its letters",               "[XY] Resolution", "Z Resolution",            false},
    TagRow{"a range ignores case",                    "[a-f]*",         "Exposure Time",            true},
    TagRow{"a range in capitals ignores case",        "[A-F]*",         "exposure time",            true},
    TagRow{"a set negated with an exclamation mark",                    "[!XY] Resolution", "Z Resolution",           true},
    TagRow{"a set negated with a caret",                    "[^XY] Resolution", "X Resolution",           false},
    TagRow{"a closing bracket first is a member",     "[]x]",           "]",                        true},
    TagRow{"a hyphen last is a member",               "a[b-]",          "a-",                       true},
    TagRow{"a set opening a bracket for a group",     "[[]IFD0] *",     "[IFD0] Make",              true},
    TagRow{"a star inside a set is literal",          "F[*]",           "F*",                       true},
    TagRow{"a star inside a set is not a run",        "F[*]",           "Fx",                       false},
    TagRow{"an unclosed bracket is literal",          "[IFD0",          "[ifd0",                    true},
    TagRow{"a backslash is literal",                  "A\\B",           "a\\b",                     true},
    TagRow{"an empty pattern matches an empty tag only", "",            "Make",                     false}),
    test::SituationName());
// clang-format on

} // namespace
