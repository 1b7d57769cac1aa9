// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/match/ValueConditions.h"

#include "search/match/MatchRule.h"
#include "support/QtPrinters.h"
#include "support/Situation.h"

#include <gtest/gtest.h>

using namespace glim;

namespace {

using Op = ValueCondition::Op;

// One single-condition phrase and what it should parse into. tag is empty when the phrase names
// none. value and high are texts run through ReadTypedValue, so a row states the expected value in
// the form the parser must produce.
struct ParseRow {
    const char* situation;
    QString phrase;
    QString tag;
    Op op;
    QString value;
    // Empty unless the row is a range; it is read only for Op::Within.
    QString high = {};
};

// Failure output names the row by its situation.
void PrintTo(const ParseRow& row, std::ostream* os) {
    *os << row.situation;
}

class ParsesCondition : public ::testing::TestWithParam<ParseRow> {};

// Every row must parse into exactly one group holding exactly one value comparison, so rows differ
// only in tag, operator and the values read.
TEST_P(ParsesCondition, TagOperatorAndValue) {
    const ParseRow& row = GetParam();
    // Each ASSERT below stops the test before front() could reach into an empty group or read a
    // condition of another kind.
    const ParsedConditions parsed = ParseValueConditions(row.phrase);
    // googletest evaluates the streamed message only when the assertion fails, so error is
    // dereferenced only when it holds a value.
    ASSERT_FALSE(parsed.error) << parsed.error->reason.toStdString();
    ASSERT_EQ(parsed.groups.size(), 1u);
    ASSERT_EQ(parsed.groups.front().size(), 1u);
    ASSERT_EQ(parsed.groups.front().front().kind, Condition::Kind::Value);
    const ValueCondition& c = parsed.groups.front().front().value;
    EXPECT_EQ(c.tag, row.tag);
    EXPECT_EQ(c.op, row.op);
    // value() throws if the expected text does not read. "30 %" is written spaced here, yet must
    // equal what the unspaced "30%" in the phrase parses into.
    EXPECT_EQ(c.value, ReadTypedValue(row.value).value());
    // Only ranges carry an upper end; for the other operators, row.high is empty and is never
    // read.
    if (row.op == Op::Within) {
        EXPECT_EQ(c.high, ReadTypedValue(row.high).value());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ParsesCondition, ::testing::Values(
    ParseRow{"greater or equal",                    "ISO >= 800",                 "ISO",          Op::GreaterOrEqual, "800"},
    ParseRow{"greater",                             "ISO > 800",                  "ISO",          Op::Greater,        "800"},
    ParseRow{"less or equal, unspaced",             "ISO<=800",                   "ISO",          Op::LessOrEqual,    "800"},
    ParseRow{"less",                                "ISO < 800",                  "ISO",          Op::Less,           "800"},
    ParseRow{"equal",                               "ISO = 800",                  "ISO",          Op::Equal,          "800"},
    ParseRow{"not equal",                           "ISO != 800",                 "ISO",          Op::NotEqual,       "800"},
    ParseRow{"no operator means equal",             "ISO 3200",                   "ISO",          Op::Equal,          "3200"},
    ParseRow{"a negative fraction after an operator", "Exposure Compensation<-1/3", "Exposure Compensation", Op::Less, "-1/3"},
    ParseRow{"no tag: every line",                  "> 1/100",                    "",             Op::Greater,        "1/100"},
    ParseRow{"a range",                             "Focal Length 100..200",      "Focal Length", Op::Within,         "100", "200"},
    ParseRow{"a range of years without a tag",      "2019..2020",                 "",             Op::Within,         "2019", "2020"},
    ParseRow{"a range of months",                   "Date/Time Original 2019-06..2019-08", "Date/Time Original", Op::Within, "2019-06", "2019-08"},
    ParseRow{"a tag ending in a number",            "AE Max Aperture 2 4..8",     "AE Max Aperture 2", Op::Within,    "4", "8"},
    ParseRow{"a date and time holds one blank",     "Date/Time Original 2019-06-17 14:30", "Date/Time Original", Op::Equal, "2019-06-17 14:30"},
    ParseRow{"a size holds one blank",              "File Size > 2 MB",           "File Size",    Op::Greater,        "2 MB"},
    ParseRow{"a tag pattern",                       "GPS*itude >= -10",           "GPS*itude",    Op::GreaterOrEqual, "-10"},
    ParseRow{"a number with its unit",              "GPS Altitude > 1000 m",      "GPS Altitude", Op::Greater,        "1000 m"},
    ParseRow{"a unit after a range holds for both ends", "Focal Length 100..200 mm", "Focal Length", Op::Within,      "100 mm", "200 mm"},
    ParseRow{"a unit unspaced",                     "Scale < 30%",                "Scale",        Op::Less,           "30 %"},
    ParseRow{"a value right after the tag",         "ISO800",                     "ISO",          Op::Equal,          "800"},
    ParseRow{"a range right after the tag",         "Focal Length100..200",       "Focal Length", Op::Within,         "100", "200"}),
    test::SituationName());
// clang-format on

TEST(ParsesConditions, SeveralSeparatedBySemicolonsBlankOnesPassedOver) {
    // Blanks around conditions, an empty group between two semicolons and a trailing semicolon
    // must leave exactly the two real groups, in order.
    const ParsedConditions parsed = ParseValueConditions(" ISO >= 800 ; ; Focal Length 100..200;");
    ASSERT_FALSE(parsed.error);
    ASSERT_EQ(parsed.groups.size(), 2u);
    // groups[i].front() is the first condition of group i; each group here holds a single
    // comparison.
    EXPECT_EQ(parsed.groups[0].front().tag, "ISO");
    EXPECT_EQ(parsed.groups[1].front().tag, "Focal Length");
    // "Focal Length 100..200" keeps its two-word tag whole and reads the range as one Within
    // condition.
    EXPECT_EQ(parsed.groups[1].front().value.op, Op::Within);
}

// A phrase that must be refused, with the full message shown for it, including the place of the
// fault counted from one.
struct ErrorRow {
    const char* situation;
    QString phrase;
    QString message;
};

void PrintTo(const ErrorRow& row, std::ostream* os) {
    *os << row.situation;
}

class RefusesPhrase : public ::testing::TestWithParam<ErrorRow> {};

TEST_P(RefusesPhrase, SayingWhereCountedInCharactersFromOne) {
    // Goes through MatchRule rather than ParseValueConditions, so the text checked is the one
    // PatternErrorMessage builds, with its "Compare values:" prefix and position. The braces hold
    // the options as MatchRule::compile takes them.
    const MatchRule rule = MatchRule::compile(GetParam().phrase, {false, false, false, true});
    ASSERT_FALSE(rule.isValid());
    // The whole text is compared, so the wording, the list of units and the hint about ~ are all
    // fixed by these rows. For example, "ISO" alone fails at 3, its last character.
    EXPECT_EQ(PatternErrorMessage(*rule.error()), GetParam().message);
    // A refused phrase yields no comparison object at all.
    EXPECT_EQ(rule.comparison(), nullptr);
    // Always a place inside the phrase, where the user can look.
    EXPECT_GE(rule.error()->position, 1);
    // The upper bound uses the phrase's UTF-16 size, which is never below its character count, and
    // max keeps the bound at 1 for an empty phrase. Positions count characters: the U+1D4B3 that
    // opens a row takes two UTF-16 units, yet its '>' is reported at 3.
    EXPECT_LE(rule.error()->position, std::max<qsizetype>(1, GetParam().phrase.size()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RefusesPhrase, ::testing::Values(
    ErrorRow{"a word after an operator",        "ISO >= high",             "Compare values: expected a number or a date after '>=' at position 5: use ~ for text, as in Make ~ Canon."},
    ErrorRow{"nothing after an operator",       "ISO >=",                  "Compare values: expected a number or a date after '>=' at position 5."},
    ErrorRow{"a word between operator and value", "ISO >= about 800",      "Compare values: expected a number or a date after '>=' at position 5: use ~ for text, as in Make ~ Canon."},
    ErrorRow{"a tag without a value",           "ISO",                     "Compare values: expected a number or a date at position 3."},
    ErrorRow{"the second condition",            "ISO >= 800; Focal Length", "Compare values: expected a number or a date at position 24."},
    ErrorRow{"a word that is no unit",          "Focal Length > 100 furlongs", "Compare values: unknown unit 'furlongs' (the units are mm, cm, m, km, um, micrometers, deg, s, ms, Second, Seconds, EV, dpi, %, C, F, K, V, A, Ah, J, Hz, fps, dB, dBm, kPa, m/s, kbit/s) at position 20."},
    ErrorRow{"units are told apart by case",    "GPS Altitude > 1000 M",   "Compare values: unknown unit 'M' (the units are mm, cm, m, km, um, micrometers, deg, s, ms, Second, Seconds, EV, dpi, %, C, F, K, V, A, Ah, J, Hz, fps, dB, dBm, kPa, m/s, kbit/s) at position 21."},
    ErrorRow{"a word that is no unit, without an operator", "ISO 100 furlongs", "Compare values: unknown unit 'furlongs' (the units are mm, cm, m, km, um, micrometers, deg, s, ms, Second, Seconds, EV, dpi, %, C, F, K, V, A, Ah, J, Hz, fps, dB, dBm, kPa, m/s, kbit/s) at position 9."},
    ErrorRow{"a unit on a fraction",            "Exposure Time < 1/60 s",  "Compare values: a fraction takes no unit at position 22."},
    ErrorRow{"a unit on a date",                "Date/Time Original > 2019-06 m", "Compare values: a date takes no unit at position 30."},
    ErrorRow{"a unit on a size",                "File Size > 2 MB m",      "Compare values: a size takes no unit at position 18."},
    ErrorRow{"two units in a range",            "Focal Length 100 mm..200 m", "Compare values: the two ends of the range are not alike at position 14."},
    ErrorRow{"a month that is not",             "Date/Time Original 2019-13", "Compare values: the date is not valid at position 20."},
    ErrorRow{"a number beyond a double",        "ISO > 1e309",             "Compare values: the number is out of range (at most 18 significant digits) at position 7."},
    ErrorRow{"nineteen significant digits",     "Serial Number = 1234567890123456789", "Compare values: the number is out of range (at most 18 significant digits) at position 17."},
    ErrorRow{"a hundred thousand digits",       "ISO > " + QString(100000, u'7'), "Compare values: the number is out of range (at most 18 significant digits) at position 7."},
    ErrorRow{"characters beyond the basic plane count once", "\U0001D4B3 > x", "Compare values: expected a number or a date after '>' at position 3: use ~ for text, as in Make ~ Canon."},
    ErrorRow{"an operator before a range",      "ISO >= 100..200",         "Compare values: a range cannot follow '>=' at position 5."},
    ErrorRow{"a range backwards",               "Focal Length 200..100",   "Compare values: the range ends before it begins at position 14."},
    ErrorRow{"months backwards",                "2019-08..2019-06",        "Compare values: the range ends before it begins at position 1."},
    ErrorRow{"a range of a date and a size",    "Date 2019-06..5 MB",      "Compare values: the two ends of the range are not alike at position 6."},
    ErrorRow{"only separators",                 " ; ",                     "Compare values: expected a condition at position 1."},
    ErrorRow{"a word where a value is due",     "Make = Canon",            "Compare values: expected a number or a date after '=' at position 6: use ~ for text, as in Make ~ Canon."},
    ErrorRow{"a quote left open",               "ISO > 1; Model = \"Canon", "Compare values: the quote is not closed at position 18."},
    ErrorRow{"a quoted tag left open",          "\"No Flash Count > 2",    "Compare values: the quote is not closed at position 1."},
    ErrorRow{"text after a quoted text",        "Model = \"Canon\" EOS",   "Compare values: expected ';' or '|' after the quoted text at position 17."},
    ErrorRow{"nothing after '|'",               "Make ~ Canon |",          "Compare values: expected a condition after '|' at position 14."},
    ErrorRow{"nothing after '|' before ';'",    "Make ~ Canon | ; ISO 5",  "Compare values: expected a condition after '|' at position 14."},
    ErrorRow{"nothing before '|'",              " | Make ~ Canon",         "Compare values: expected a condition before '|' at position 2."},
    ErrorRow{"two bars",                        "Make ~ Canon || Make ~ Nikon", "Compare values: expected a condition before '|' at position 15."},
    ErrorRow{"'no' without a tag",              "ISO 5; no ; Make ~ x",    "Compare values: expected a tag after 'no' at position 8."},
    ErrorRow{"'has' with an empty quoted tag",  "has \"\"",                 "Compare values: expected a tag after 'has' at position 1."},
    ErrorRow{"'not' without a condition",       "ISO 5 | NOT ",            "Compare values: expected a condition after 'NOT' at position 9."},
    ErrorRow{"'has' with a comparison",         "has ISO > 5",             "Compare values: a tag that holds '>' is written in quotes at position 9."},
    ErrorRow{"'~' without a text",              "Make ~ ",                 "Compare values: expected a text after '~' at position 6."},
    ErrorRow{"a word between a quoted tag and '~'", "\"Make\" Canon ~ x",  "Compare values: expected an operator after the quoted tag at position 8."},
    ErrorRow{"a quoted tag with a word for a value", "\"Make\" Canon",      "Compare values: expected a number or a date at position 12."},
    ErrorRow{"a quoted tag alone",              "\"Make\"",                "Compare values: expected a number or a date at position 6."}),
    test::SituationName());
// clang-format on

struct HoldsRow {
    // Each row pairs a tagless condition with a value as printed, and states whether the printed
    // value satisfies it.
    const char* situation;
    QString condition;
    QString value; // as ExifTool prints it
    bool holds;
};

void PrintTo(const HoldsRow& row, std::ostream* os) {
    *os << row.situation;
}

class ConditionHolds : public ::testing::TestWithParam<HoldsRow> {};

// A four-digit condition value also acts as a year against dates, so "> 2019" holds for
// 2020:01:01. A unit in the condition needs the same word first in the printed value, so "> 1000
// m" fails for both "1864" and "1864 mm".
TEST_P(ConditionHolds, OnAPrintedValue) {
    // Every row's condition is a single tagless comparison, so the first condition of the only
    // group is that comparison.
    const ParsedConditions parsed = ParseValueConditions(GetParam().condition);
    ASSERT_EQ(parsed.groups.size(), 1u);
    // Kinds must agree: a size never meets a plain number, a date never meets a number, and a
    // value read as None fails even "!= 5". Dates compare as spans: "= 2019-06" covers June 1 up
    // to but not including July 1, "< 2019-06" needs a moment before June 1, and "> 2019-06" one
    // from July 1 on. A printed zone is ignored, so 12:30:15-05:00 is not after 14:00.
    EXPECT_EQ(Satisfies(parsed.groups.front().front().value, ReadMetadataValue(GetParam().value)),
              GetParam().holds);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ConditionHolds, ::testing::Values(
    HoldsRow{"a number above",                       ">= 800",            "3200",                      true},
    HoldsRow{"a number below",                       ">= 800",            "400",                       false},
    HoldsRow{"a bound is included",                  ">= 800",            "800",                       true},
    HoldsRow{"a decimal equals a whole number",      "= 150",             "150.0 mm",                  true},
    HoldsRow{"a shorter exposure",                   "< 1/100",           "1/864",                     true},
    HoldsRow{"a longer exposure",                    "> 1/100",           "1/864",                     false},
    HoldsRow{"the same fraction",                    "= 1/864",           "1/864",                     true},
    HoldsRow{"both ends of a range",                 "100..200",          "200.0 mm",                  true},
    HoldsRow{"just outside a range",                 "100..200",          "99.9 mm",                   false},
    HoldsRow{"below the sea is below zero",          "< 0",               "12.5 m Below Sea Level",    true},
    HoldsRow{"a southern latitude is negative",      "< -47",             "47 deg 22' 37.20\" S",      true},
    HoldsRow{"a latitude range",                     "47..48",            "47 deg 22' 37.20\" N",      true},
    HoldsRow{"a larger file",                        "> 2 MB",            "2.3 MB",                    true},
    HoldsRow{"a smaller file",                       "> 2 MB",            "900 kB",                    false},
    HoldsRow{"a size is not a number",               "> 2",               "2.3 MB",                    false},
    HoldsRow{"a number is not a size",               "< 2 MB",            "1999",                      false},
    HoldsRow{"words are never equal",                "= 5",               "Canon EOS 5D",              false},
    HoldsRow{"words are never unequal",              "!= 5",              "Canon EOS 5D",              false},
    HoldsRow{"a different number is unequal",        "!= 100",            "200",                       true},
    HoldsRow{"a time of day is no number",           "> 10",              "14:30:15",                  false},
    HoldsRow{"a day in the month",                   "= 2019-06",         "2019:06:17 14:30:15",       true},
    HoldsRow{"the first moment after the month",     "= 2019-06",         "2019:07:01 00:00:00",       false},
    HoldsRow{"a range of months runs to its end",    "2019-06..2019-08",  "2019:08:31 23:59:59",       true},
    HoldsRow{"the day after a range of months",      "2019-06..2019-08",  "2019:09:01 00:00:00",       false},
    HoldsRow{"before a month began",                 "< 2019-06",         "2019:05:31 23:59:59",       true},
    HoldsRow{"the first second of the month is not before it", "< 2019-06", "2019:06:01 00:00:00",     false},
    HoldsRow{"after a month ended",                  "> 2019-06",         "2019:07:01 00:00:00",       true},
    HoldsRow{"the last second of the month is not after it", "> 2019-06", "2019:06:30 23:59:59",       false},
    HoldsRow{"within the minute, as written",        "= 2019-06-17 14:30", "2019:06:17 14:30:15.25+09:00", true},
    HoldsRow{"a zone does not move the time",        "> 2019-06-17 14:00", "2019:06:17 12:30:15-05:00", false},
    HoldsRow{"another month is unequal",             "!= 2019-06",        "2019:07:04 10:00:00",       true},
    HoldsRow{"four digits are a year with dates",    "> 2019",            "2020:01:01 00:00:00",       true},
    HoldsRow{"a range of years",                     "2019..2020",        "2020:12:31 23:59:59",       true},
    HoldsRow{"four digits are a number with numbers", "> 2000",           "4000",                      true},
    HoldsRow{"a printed four-digit number is a number", "> 500",          "4000",                      true},
    HoldsRow{"a printed year is a year with dates",  "= 2019-06",         "2019",                      false},
    HoldsRow{"a printed month within a year",        "= 2019",            "2019:06",                   true},
    HoldsRow{"a date is not a number",               "> 500",             "2019:06:17 14:30:15",       false},
    HoldsRow{"a number is not a date",               "< 2019-06",         "12.5",                      false},
    HoldsRow{"serial numbers one apart are unequal", "= 2034567890",      "2034567891",                false},
    HoldsRow{"a serial number one above",            "> 2034567890",      "2034567891",                true},
    HoldsRow{"a counter a thousand above",           "> 39772089846000",  "39772089846958",            true},
    HoldsRow{"eighteen digits one apart",            "< 123456789012345679", "123456789012345678",     true},
    HoldsRow{"a decimal is its fraction exactly",    "= 1/10",            "0.1",                       true},
    HoldsRow{"a third is no decimal",                "= 1/3",             "0.333333333333333333",      false},
    HoldsRow{"a decimal just below a third",         "< 1/3",             "0.333333333333333333",      true},
    HoldsRow{"far apart in powers of ten",           "> 1e-300",          "1e-299",                    true},
    HoldsRow{"beyond eighteen digits is not comparable", "!= 1",          "1234567890123456789",       false},
    HoldsRow{"an altitude in metres",                "> 1000 m",          "1864 m Above Sea Level",    true},
    HoldsRow{"below the sea in metres",              "< 0 m",             "12.5 m Below Sea Level",    true},
    HoldsRow{"another unit does not hold",           "> 1000 m",          "1864 mm",                   false},
    HoldsRow{"a unit is the first word only",        "100..200 mm",       "150.0 mm (35 mm equivalent: 240.0 mm)", true},
    HoldsRow{"a unit unspaced in the value",         "= 50 %",            "50%",                       true},
    HoldsRow{"degrees with a focus distance",        "< 30",              "25.1 deg (0.32 m)",         true},
    HoldsRow{"degrees with a focus distance, in deg", "< 30 deg",         "25.1 deg (0.32 m)",         true},
    HoldsRow{"degrees followed by a word",           "< 30",              "13.0 deg foo",              true},
    HoldsRow{"degrees spelled out",                  "< 30",              "13 degrees",                true},
    HoldsRow{"degrees spelled out are no deg",       "< 30 deg",          "13 degrees",                false},
    HoldsRow{"a coordinate is in degrees",           "< -47 deg",         "47 deg 22' 37.20\" S",      true},
    HoldsRow{"no unit word with a unit wanted",      "> 1000 m",          "1864",                      false},
    HoldsRow{"a position stays not comparable",      "!= 0",              "47 deg 22' 37.20\" S, 8 deg 32' 24.00\" W", false}),
    test::SituationName());
// clang-format on

// The phrase as read, compactly: groups by " ; ", conditions by " | ".
QString Shown(const Condition& c) {
    // Renders a condition compactly for comparison with the rows. A Value shows only its tag, so
    // operator and value are checked elsewhere; text conditions show tag and text, and Not shows
    // its operand recursively.
    switch (c.kind) {
    case Condition::Kind::Value:
        return QStringLiteral("value(%1)").arg(c.tag);
    case Condition::Kind::Contains:
        return QStringLiteral("contains(%1,%2)").arg(c.tag, c.text);
    case Condition::Kind::Equals:
        return QStringLiteral("equals(%1,%2)").arg(c.tag, c.text);
    case Condition::Kind::DiffersFrom:
        return QStringLiteral("differs(%1,%2)").arg(c.tag, c.text);
    case Condition::Kind::Has:
        return QStringLiteral("has(%1)").arg(c.tag);
    case Condition::Kind::Not:
        return QStringLiteral("not(%1)").arg(Shown(c.inner.front()));
    }
    // Reached only for a kind outside the cases above, and yields an empty string.
    return {};
}

// Applies Shown to every condition, keeping the group order and the order inside each group, so
// the resulting string fixes the structure.
QString Shown(const ParsedConditions& parsed) {
    QStringList groups;
    // Groups keep parse order; the rows expect blank groups to be passed over, so none appears
    // here as an empty string.
    for (const std::vector<Condition>& group : parsed.groups) {
        QStringList conditions;
        for (const Condition& c : group)
            conditions << Shown(c);
        groups << conditions.join(" | ");
    }
    return groups.join(" ; ");
}

// A phrase and its expected compact reading as built by Shown. An empty tag shows as nothing
// before the comma, as in contains(,canon).
struct StructureRow {
    const char* situation;
    QString phrase;
    QString read;
};

void PrintTo(const StructureRow& row, std::ostream* os) {
    *os << row.situation;
}

class ReadsPhrase : public ::testing::TestWithParam<StructureRow> {};

TEST_P(ReadsPhrase, IntoGroupsOfConditions) {
    // Only the structure is checked here; the values of comparisons are covered by
    // ParsesCondition.
    const ParsedConditions parsed = ParseValueConditions(GetParam().phrase);
    // On failure, the reason and its position are printed; since the message is streamed only
    // then, the optional is read only when it holds an error.
    ASSERT_FALSE(parsed.error) << parsed.error->reason.toStdString() << " at " << parsed.error->position;
    // The rows show ';' binding looser than '|', quoted text keeping separators and escapes, and
    // the keywords no, not and has read in any case, but only as whole words followed by a blank.
    // They also show a quoted tag shielding a leading keyword.
    EXPECT_EQ(Shown(parsed), GetParam().read);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ReadsPhrase, ::testing::Values(
    StructureRow{"either binds tighter than all",      "Make ~ Canon | Make ~ Nikon; ISO >= 3200", "contains(Make,Canon) | contains(Make,Nikon) ; value(ISO)"},
    StructureRow{"text keeps its trailing number",     "Model ~ EOS 5D",                 "contains(Model,EOS 5D)"},
    StructureRow{"text without a tag",                 "~ canon",                        "contains(,canon)"},
    StructureRow{"quoted text holds separators",       "Make ~ \"A;B|C\"; ISO 5",        "contains(Make,A;B|C) ; value(ISO)"},
    StructureRow{"quoted whole text",                  "Model = \"Canon EOS 5D\"",       "equals(Model,Canon EOS 5D)"},
    StructureRow{"quoted other text, escapes",         "Model!=\"a \\\"b\\\" \\\\ c\\d\"", "differs(Model,a \"b\" \\ c\\d)"},
    StructureRow{"has",                                "has GPS Position",               "has(GPS Position)"},
    StructureRow{"no is not has, any case",            "NO Copyright",                   "not(has(Copyright))"},
    StructureRow{"not takes one condition",            "not Software ~ Photoshop | ISO > 5", "not(contains(Software,Photoshop)) | value(ISO)"},
    StructureRow{"not of a keyword",                   "Not no Copyright",               "not(not(has(Copyright)))"},
    StructureRow{"a keyword must be a whole word",     "No. Of Faces > 2",               "value(No. Of Faces)"},
    StructureRow{"a keyword must be followed by a blank", "Nothing > 2; hash 5",         "value(Nothing) ; value(hash)"},
    StructureRow{"a quoted tag starting with a keyword", "\"No Flash Count\" > 2",       "value(No Flash Count)"},
    StructureRow{"a quoted tag and a range",           "\"Focal Length\" 100..200",      "value(Focal Length)"},
    StructureRow{"a quoted tag holding an operator",   "has \"A~B<C\"",                  "has(A~B<C)"},
    StructureRow{"a quoted tag and text",              "\"Make\"~Canon",                 "contains(Make,Canon)"},
    StructureRow{"a quote inside text is kept",        "Lens ~ 5\" wide",              "contains(Lens,5\" wide)"},
    StructureRow{"blank groups passed over",           " ; ISO > 1 ;; has X ;",          "value(ISO) ; has(X)"}),
    test::SituationName());
// clang-format on

TEST(ReadsPhrase, KeepsEachConditionAsTypedForItsRow) {
    // Leading and trailing blanks and the blanks around '|' and ';' are dropped from each
    // condition's typed text. Blanks inside a condition, such as the double blank after "not", are
    // kept, and so are quotes.
    const ParsedConditions parsed =
        ParseValueConditions("  not  Software ~ Photoshop  |no Copyright;has \"X\"  ");
    ASSERT_FALSE(parsed.error);
    ASSERT_EQ(parsed.groups.size(), 2u);
    // Each condition keeps its own slice of the phrase, not the whole group's text.
    EXPECT_EQ(parsed.groups[0][0].typed, "not  Software ~ Photoshop");
    EXPECT_EQ(parsed.groups[0][1].typed, "no Copyright");
    // The quotes around the tag stay in typed, although the tag itself, as Shown prints it, has
    // none.
    EXPECT_EQ(parsed.groups[1][0].typed, "has \"X\"");
}

} // namespace
