// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace glim {

/// A number exactly as it was written: `digits` × 10^`exponent` ÷ `divisor` (the divisor is 1 but
/// for a fraction). Serial numbers and counters run to many digits, where a double would make
/// neighbours equal; 18 significant digits in each part always fit.
struct ExactNumber {
    qint64 digits = 0;
    int exponent = 0;
    quint64 divisor = 1;

    bool operator==(const ExactNumber&) const = default;
};

/// -1, 0 or 1 as `a` is below, equal to or above `b`, without rounding.
int CompareExact(const ExactNumber& a, const ExactNumber& b);

/// The words that may follow a number as its unit, as ExifTool 12.57 prints them after numbers
/// ("1864 m Above Sea Level", "25.1 deg (0.32 m)", "50%"), comma-separated for a message.
QString KnownUnitsText();

/// A value read as a number, a size, a coordinate or a date, for comparing values rather than
/// looking for text in them.
///
/// A date stands for the period its text names: "2019:06" is all of June 2019, "2019:06:17
/// 14:30:15" that one second, a fraction of n digits a period of 10^-n seconds. `low` is the
/// period's first moment and `high` the moment after it ends, in seconds counted from a fixed day;
/// a zone written after the time is left out, so times compare as they were written. Every other
/// kind is a point: `low` and `high` are the same number (a size in bytes, a coordinate in degrees).
struct MetadataValue {
    enum class Kind : unsigned char { None, Number, Coordinate, Size, Date };

    /// The first word after a number: none, one of the known units (1 + its place in the list)
    /// or another word.
    enum : unsigned char { NoUnit = 0, OtherWord = 255 };

    Kind kind = Kind::None;
    /// A whole number of four digits and nothing else: compared with a date, it is that year.
    bool year = false;
    /// Whether `exact` holds the value: for numbers and sizes, not for coordinates and dates.
    bool isExact = false;
    unsigned char unit = NoUnit;
    double low = 0;
    double high = 0;
    ExactNumber exact;

    bool operator==(const MetadataValue&) const = default;
};

/// What a value printed by ExifTool is. Tried in this order: a date ("2019:06:17 14:30:15.25+09:00",
/// "2002:06:20", "2019:06"); a coordinate ("47 deg 22' 37.20\" S" is -47.377; two of them, as in a
/// position, are nothing comparable); a size ("2.3 MB", "900 kB", "512 bytes", factors of 1000 as
/// ExifTool prints them); a number at the start of the text, a fraction too ("1/864", "+2/3"),
/// with whatever follows taken for its unit ("150.0 mm", "25.1 deg (0.32 m)": its first word is
/// `unit`) and "Below Sea Level" making it negative. Text that does not start with one of these is
/// Kind::None ("Canon EOS 5D"), and so is a number followed by ":" and a digit, which is a time of
/// day or a damaged date, not a quantity, and a number of more than 18 significant digits.
MetadataValue ReadMetadataValue(QStringView text);

/// A value as typed in a condition: a date with "-" or ":" between its parts ("2019-06",
/// "2019-06-17 14:30"), a size with its unit ("2 MB", "500kB"), a fraction ("1/100"), or a number
/// ("47.5") with perhaps one of the known units after it ("1000 m"). Nothing for anything else.
std::optional<MetadataValue> ReadTypedValue(QStringView text);

/// Why text that starts like a typed value is none, and where (`at` counts UTF-16 units of the
/// text): a date that is not valid, a number out of range, a unit that is not known or that
/// follows a fraction, a size or a date.
struct TypedValueProblem {
    QString reason;
    qsizetype at = 0;

    bool operator==(const TypedValueProblem&) const = default;
};

/// The problem with text ReadTypedValue reads as nothing, when it is one of those above; nothing
/// when the text is simply no value (a word, or a number followed by several words).
std::optional<TypedValueProblem> TypedValueProblemOf(QStringView text);

/// Whether ReadMetadataValue reads the text as a date or as nothing, as its start tells: digits,
/// then ":" and a digit ("2019:06:17 14:30:15", "14:30:15"), never a number. Looks at ASCII
/// alone, so it serves UTF-8 bytes as well as UTF-16 text.
template <typename Char> bool BeginsAsDateOrTime(const Char* text, qsizetype size) {
    auto isDigit = [](Char c) { return c >= Char('0') && c <= Char('9'); };
    qsizetype i = 0;
    while (i < size && isDigit(text[i]))
        ++i;
    return i > 0 && i + 1 < size && text[i] == Char(':') && isDigit(text[i + 1]);
}

/// False for text ReadMetadataValue reads as Kind::None at its first character (after blanks),
/// which most values, being words, are; true when it may read as a value.
bool MayBeValue(QStringView text);

/// The period of the year a four-digit number names.
MetadataValue YearPeriod(double year);

} // namespace glim
