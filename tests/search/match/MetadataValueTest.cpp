// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/match/MetadataValue.h"

#include "support/Situation.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace glim;

namespace {

using Kind = MetadataValue::Kind;

// Seconds of a moment written as "2019-06-17T14:30:15", read as written (no zone).
double At(const char* moment) {
    // Parses the ISO form with hyphens and 'T'. The tables write expected moments this way, which
    // keeps them apart from the colon form that ReadMetadataValue is given.
    QDateTime t = QDateTime::fromString(QString::fromLatin1(moment), Qt::ISODate);
    // Marks the parsed fields as UTC so the result does not depend on the machine's local zone.
    // Without it, the same wall-clock moment would give different seconds on machines set to
    // different zones, while the expected values treat written times as having no zone.
    t.setTimeSpec(Qt::UTC);
    // Gives whole seconds only; the one sub-second row adds its 0.25 in the test body.
    return double(t.toSecsSinceEpoch());
}

// One expected reading of a printed value. Which fields matter depends on kind: number for Number,
// Coordinate and Size, from and length for Date, and neither for None, where only kind and year
// are checked.
struct ValueRow {
    const char* situation;
    QString text;
    Kind kind;
    double number = 0;          // the value, for everything but dates
    const char* from = nullptr; // a date's first moment
    double length = 0;          // and its length in seconds
    // Expected year flag: the rows set it for four-digit whole numbers such as "3200" and "2019",
    // and leave it false everywhere else, dates included.
    bool year = false;
};

// Lets googletest show a failing row by its situation text rather than a dump of its bytes.
void PrintTo(const ValueRow& row, std::ostream* os) {
    *os << row.situation;
}

// Runs KindAndValue once for each row of the Cases table below.
class ReadsPrintedValue : public ::testing::TestWithParam<ValueRow> {};

TEST_P(ReadsPrintedValue, KindAndValue) {
    const ValueRow& row = GetParam();
    const MetadataValue value = ReadMetadataValue(row.text);
    // ASSERT rather than EXPECT: with the wrong kind, the low and high checks below would compare
    // unrelated quantities, so the test stops here.
    ASSERT_EQ(value.kind, row.kind);
    EXPECT_EQ(value.year, row.year);
    // A date reads as a span of seconds, where low is its first moment and high - low is its
    // length. For example, "2002:06:20" gives low = At("2002-06-20T00:00:00") and a length of
    // 86400.
    if (row.kind == Kind::Date) {
        // The one row shorter than a second is the one written with ".25".
        EXPECT_DOUBLE_EQ(value.low, At(row.from) + (row.length < 1 ? 0.25 : 0));
        // Checked as a difference with 1e-6 of slack, so the ".25" row's length of 0.01 passes
        // despite rounding in two epoch values near 1.5e9.
        EXPECT_NEAR(value.high - value.low, row.length, 1e-6);
    } else if (row.kind != Kind::None) {
        // The tolerance is relative, 1e-9 of the expected magnitude, but never below 1e-9
        // absolute. It is about 4.7e-8 for -47.377, about 1.2e8 for 123456789012345678, and stays
        // 1e-9 for 1/864.
        EXPECT_NEAR(value.low, row.number, 1e-9 * std::max(1.0, std::abs(row.number)));
        // Every kind other than Date reads as a single point, so high must equal low exactly.
        EXPECT_EQ(value.high, value.low);
    }
}

// Seconds in a day, used for the expected lengths of days and months: June is 30 * Day and
// February 2020 is 29 * Day.
const double Day = 86400;

// The texts are what ExifTool 12.57 prints for tags written with `exiftool -TAG=VALUE` (sizes
// checked against `exiftool -n -FileSize`).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ReadsPrintedValue, ::testing::Values(
    ValueRow{"a whole number",                           "200",                          Kind::Number, 200},
    ValueRow{"four digits are also a year",              "3200",                         Kind::Number, 3200, nullptr, 0, true},
    ValueRow{"a decimal number",                         "2.8",                          Kind::Number, 2.8},
    ValueRow{"a fraction",                               "1/864",                        Kind::Number, 1.0 / 864},
    ValueRow{"a signed fraction",                        "+2/3",                         Kind::Number, 2.0 / 3},
    ValueRow{"a negative fraction",                      "-1/3",                         Kind::Number, -1.0 / 3},
    ValueRow{"a signed decimal",                         "+0.7",                         Kind::Number, 0.7},
    ValueRow{"an exponent",                              "1.5e-3",                       Kind::Number, 0.0015},
    ValueRow{"a unit after the number is left out",      "150.0 mm",                     Kind::Number, 150},
    ValueRow{"the first of two numbers",                 "320x240",                      Kind::Number, 320},
    ValueRow{"an altitude above the sea",                "12.5 m Above Sea Level",       Kind::Number, 12.5},
    ValueRow{"an altitude below the sea is negative",    "12.5 m Below Sea Level",       Kind::Number, -12.5},
    ValueRow{"leading blanks",                           "  42",                         Kind::Number, 42},
    ValueRow{"a latitude in the south",                  "47 deg 22' 37.20\" S",         Kind::Coordinate, -47.377},
    ValueRow{"a latitude in the north",                  "47 deg 22' 37.20\" N",         Kind::Coordinate, 47.377},
    ValueRow{"a longitude in the west",                  "8 deg 32' 24.00\" W",          Kind::Coordinate, -8.54},
    ValueRow{"a coordinate without its letter",          "47 deg 22' 37.20\"",           Kind::Coordinate, 47.377},
    ValueRow{"bytes",                                    "1999 bytes",                   Kind::Size, 1999},
    ValueRow{"kilobytes with a decimal",                 "9.5 kB",                       Kind::Size, 9500},
    ValueRow{"kilobytes",                                "13 kB",                        Kind::Size, 13000},
    ValueRow{"megabytes with a decimal",                 "2.3 MB",                       Kind::Size, 2.3e6},
    ValueRow{"megabytes",                                "12 MB",                        Kind::Size, 12e6},
    ValueRow{"a date and time is that second",           "2019:06:17 14:30:15",          Kind::Date, 0, "2019-06-17T14:30:15", 1},
    ValueRow{"a fraction of a second and a zone",        "2019:06:17 14:30:15.25+09:00", Kind::Date, 0, "2019-06-17T14:30:15", 0.01},
    ValueRow{"a zone is left out",                       "2026:12:13 10:05:35+00:00",    Kind::Date, 0, "2026-12-13T10:05:35", 1},
    ValueRow{"a Z zone is left out",                     "2020:01:02 03:04:05Z",         Kind::Date, 0, "2020-01-02T03:04:05", 1},
    ValueRow{"a date alone is that day",                 "2002:06:20",                   Kind::Date, 0, "2002-06-20T00:00:00", Day},
    ValueRow{"a year and month is that month",           "2019:06",                      Kind::Date, 0, "2019-06-01T00:00:00", 30 * Day},
    ValueRow{"February of a leap year",                  "2020:02",                      Kind::Date, 0, "2020-02-01T00:00:00", 29 * Day},
    ValueRow{"a year alone is a number and a year",      "2019",                         Kind::Number, 2019, nullptr, 0, true},
    ValueRow{"a camera name is no number",               "Canon EOS 5D",                 Kind::None},
    ValueRow{"a field of view with its focus distance",  "25.1 deg (0.32 m)",            Kind::Number, 25.1},
    ValueRow{"degrees followed by a word",               "13.0 deg foo",                 Kind::Number, 13},
    ValueRow{"degrees spelled out",                      "13 degrees",                   Kind::Number, 13},
    ValueRow{"eighteen significant digits",              "123456789012345678",           Kind::Number, 123456789012345678.0},
    ValueRow{"nineteen digits are not comparable",       "1234567890123456789",          Kind::None},
    ValueRow{"a number beyond a double",                 "1e309",                        Kind::None},
    ValueRow{"a position holds two coordinates",         "47 deg 22' 37.20\" S, 8 deg 32' 24.00\" W", Kind::None},
    ValueRow{"a time of day is no number",               "14:30:15",                     Kind::None},
    ValueRow{"an empty date is no date nor number",      "0000:00:00 00:00:00",          Kind::None},
    ValueRow{"a day beyond its month",                   "2019:02:29 10:00:00",          Kind::None},
    ValueRow{"a fraction over nothing",                  "1/0",                          Kind::None},
    ValueRow{"words with numbers inside",                "Big-endian (Motorola, MM)",    Kind::None},
    ValueRow{"an empty value",                           "",                             Kind::None}),
    test::SituationName());
// clang-format on

// What starts as digits, ":" and a digit is told apart from numbers without being read: it reads
// as a date or as nothing, whatever follows.
TEST(ReadsPrintedValue, WhatBeginsAsADateOrTimeIsNeverANumber) {
    // Each text begins with digits, ':' and a digit, even where what follows is a unit, a second
    // number, or more digits than any number may hold. "2019:06:45" has no valid day yet still
    // counts.
    for (const QString text : {"2019:06:17 14:30:15", "14:30:15", "9:05", "2019:06:45", "12:3 m",
                               "12345678901234567890123:00", "2019:06:17 14:30:15 1864 m"}) {
        SCOPED_TRACE(text.toStdString());
        // Runs the same check on the QChar data and on its UTF-8 bytes, so both forms must agree
        // for the same text.
        EXPECT_TRUE(BeginsAsDateOrTime(text.constData(), text.size()));
        const QByteArray utf8 = text.toUtf8();
        EXPECT_TRUE(BeginsAsDateOrTime(utf8.constData(), utf8.size()));
        const MetadataValue read = ReadMetadataValue(text);
        // However the rest reads, a text that begins this way never becomes a Number: "2019:06:45"
        // is not read as 2019, nor "12:3 m" as 12.
        EXPECT_TRUE(read.kind == Kind::Date || read.kind == Kind::None);
    }
    // Near misses that must not count: no digit after the colon, a blank before it, no digit
    // before it, hyphens instead of colons, a fraction, an empty text and bare digits.
    for (const QString text : {"12:", "12 :30", ":30", "2019-06-17", "1/60", "", "12"})
        EXPECT_FALSE(BeginsAsDateOrTime(text.constData(), text.size())) << text.toStdString();
}

// One ReadTypedValue case. An empty expected means the text must be refused, as for "2019-13" or
// "200 furlongs".
struct TypedRow {
    const char* situation;
    QString text;
    std::optional<MetadataValue> expected;
};

void PrintTo(const TypedRow& row, std::ostream* os) {
    *os << row.situation;
}

// A number or size as digits, a power of ten and a divisor: compared with what was read by value,
// so that 1/100 and 0.01 are the same.
MetadataValue Exactly(Kind kind, qint64 digits, int exponent, quint64 divisor = 1, bool year = false) {
    MetadataValue v;
    v.kind = kind;
    v.year = year;
    // Marks the value as exact, so the test compares exact through CompareExact and never looks at
    // low or high.
    v.isExact = true;
    // The value is digits * 10^exponent / divisor. Number(-475, -1) is -47.5, and
    // Exactly(Kind::Size, 5, 5) is 500000 bytes, the reading of "500kb".
    v.exact = {digits, exponent, divisor};
    return v;
}
// The defaults give a plain integer: Number(1000) is 1000 with exponent 0 and divisor 1, and year
// stays false.
MetadataValue Number(qint64 digits, int exponent = 0, quint64 divisor = 1) {
    return Exactly(Kind::Number, digits, exponent, divisor);
}
// A date expected as a span that is not exact, with low at its first moment and high length
// seconds later. For example, "2019-06-17 14:30" spans 60 seconds.
MetadataValue Period(const char* from, double length) {
    MetadataValue v;
    v.kind = Kind::Date;
    v.low = At(from);
    v.high = At(from) + length;
    return v;
}

class ReadsTypedValue : public ::testing::TestWithParam<TypedRow> {};

TEST_P(ReadsTypedValue, PeriodsSizesAndNumbers) {
    const std::optional<MetadataValue> read = ReadTypedValue(GetParam().text);
    const std::optional<MetadataValue>& expected = GetParam().expected;
    // Presence must agree first. A refused text ends the test at the return below; otherwise both
    // optionals hold a value and may be dereferenced.
    ASSERT_EQ(read.has_value(), expected.has_value());
    if (!read)
        return;
    EXPECT_EQ(read->kind, expected->kind);
    EXPECT_EQ(read->year, expected->year);
    // Exactness must also agree, since it decides which representation the comparison below uses:
    // numbers and sizes are exact, dates are not.
    EXPECT_EQ(read->isExact, expected->isExact);
    if (expected->isExact) {
        // Zero from CompareExact means equal values however digits, exponent and divisor are
        // split, so the reading of "1/0.5" can equal Number(2).
        EXPECT_EQ(CompareExact(read->exact, expected->exact), 0);
    } else {
        // Dates are compared with exact floating equality, because the expected spans are built
        // from whole seconds and whole-second lengths.
        EXPECT_EQ(read->low, expected->low);
        EXPECT_EQ(read->high, expected->high);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ReadsTypedValue, ::testing::Values(
    TypedRow{"a month is the whole month",        "2019-06",          Period("2019-06-01T00:00:00", 30 * Day)},
    TypedRow{"a day",                              "2019-06-17",       Period("2019-06-17T00:00:00", Day)},
    TypedRow{"colons as ExifTool writes them",     "2019:06:17",       Period("2019-06-17T00:00:00", Day)},
    TypedRow{"a minute",                           "2019-06-17 14:30", Period("2019-06-17T14:30:00", 60)},
    TypedRow{"a second",                           "2019-06-17 14:30:15", Period("2019-06-17T14:30:15", 1)},
    TypedRow{"December runs into the next year",   "2019-12",          Period("2019-12-01T00:00:00", 31 * Day)},
    TypedRow{"four digits are a number and a year", "2019",            Exactly(Kind::Number, 2019, 0, 1, true)},
    TypedRow{"a fraction",                         "1/100",            Number(1, -2)},
    TypedRow{"a coordinate is typed as a number",  "-47.5",            Number(-475, -1)},
    TypedRow{"megabytes",                          "2 MB",             Exactly(Kind::Size, 2, 6)},
    TypedRow{"kilobytes in any case, unspaced",    "500kb",            Exactly(Kind::Size, 5, 5)},
    TypedRow{"bytes",                              "512 bytes",        Exactly(Kind::Size, 512, 0)},
    TypedRow{"a thirteenth month",                 "2019-13",          std::nullopt},
    TypedRow{"the thirtieth of February",          "2019-02-30",       std::nullopt},
    TypedRow{"a unit after a number",              "1000 m",           Number(1000)},
    TypedRow{"a decimal in digits and a power",    "0.000120",         Number(12, -5)},
    TypedRow{"a decimal exponent",                 "1.5e-3",           Number(15, -4)},
    TypedRow{"trailing zeros are not significant", "12345678901234567800000", Number(123456789012345678, 5)},
    TypedRow{"a fraction of decimals",             "1/0.5",            Number(2)},
    TypedRow{"a word that is no unit",             "200 furlongs",     std::nullopt},
    TypedRow{"a fraction with a unit",             "1/60 s",           std::nullopt},
    TypedRow{"nineteen significant digits",        "1234567890123456789", std::nullopt},
    TypedRow{"zeros inside eighteen digits",       "100200300400500600", Number(100200300400500600)},
    TypedRow{"leading zeros are not significant",  "0000000000000000000012.50", Number(125, -1)},
    TypedRow{"the first and last of twenty digits", "10000000000000000001", std::nullopt},
    TypedRow{"a fraction with a size unit",        "1/2 MB",           std::nullopt},
    TypedRow{"a word",                             "high",             std::nullopt}),
    test::SituationName());
// clang-format on

} // namespace
