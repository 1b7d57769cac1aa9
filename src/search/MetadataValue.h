// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <optional>

namespace glim {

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

    Kind kind = Kind::None;
    double low = 0;
    double high = 0;
    /// A whole number of four digits and nothing else: compared with a date, it is that year.
    bool year = false;

    bool operator==(const MetadataValue&) const = default;
};

/// What a value printed by ExifTool is. Tried in this order: a date ("2019:06:17 14:30:15.25+09:00",
/// "2002:06:20", "2019:06"); a coordinate ("47 deg 22' 37.20\" S" is -47.377; two of them, as in a
/// position, are nothing comparable); a size ("2.3 MB", "900 kB", "512 bytes", factors of 1000 as
/// ExifTool prints them); a number at the start of the text, a fraction too ("1/864", "+2/3"),
/// with whatever follows taken for its unit ("150.0 mm") and "Below Sea Level" making it negative.
/// Text that does not start with one of these is Kind::None ("Canon EOS 5D"), and so is a number
/// followed by ":" and a digit, which is a time of day or a damaged date, not a quantity.
MetadataValue ReadMetadataValue(QStringView text);

/// A value as typed in a condition: a date with "-" or ":" between its parts ("2019-06",
/// "2019-06-17 14:30"), a size with its unit ("2 MB", "500kB"), or a number or fraction that is
/// the whole text ("47.5", "1/100"). Nothing for anything else.
std::optional<MetadataValue> ReadTypedValue(QStringView text);

/// False for text ReadMetadataValue reads as Kind::None at its first character (after blanks),
/// which most values, being words, are; true when it may read as a value.
bool MayBeValue(QStringView text);

/// The period of the year a four-digit number names.
MetadataValue YearPeriod(double year);

} // namespace glim
