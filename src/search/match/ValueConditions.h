// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MetadataValue.h"

#include <QString>
#include <optional>
#include <vector>

namespace glim {

/// One condition of a comparison: `TAG OP VALUE`, `TAG LOW..HIGH` or `TAG VALUE` (meaning "=").
struct ValueCondition {
    enum class Op { Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual, Within };

    /// A pattern on the tag as shown (TagPattern); empty when every line is to be tried.
    QString tag;
    Op op = Op::Equal;
    MetadataValue value;
    /// The upper end, for Op::Within (both ends belong to the range).
    MetadataValue high;

    bool operator==(const ValueCondition&) const = default;
};

/// Why a phrase is no list of conditions, and where: `position` counts characters (not UTF-16
/// units) of the whole phrase from 1.
struct ConditionError {
    QString reason;
    qsizetype position = 1;

    bool operator==(const ConditionError&) const = default;
};

struct ParsedConditions {
    std::vector<ValueCondition> conditions;
    std::optional<ConditionError> error;
};

/// Reads a phrase of conditions separated by ";". Each condition's value is the longest text at
/// its end that reads as a value or a range (ReadTypedValue; a date and time holds one blank), so
/// "AE Max Aperture 2 4..8" is the tag "AE Max Aperture 2" and the range from 4 to 8; before it
/// may stand an operator, and before that the tag. A value starts after a blank, an operator or a
/// letter ("ISO800"), never inside a run of digits. Blank conditions between ";" are passed over.
/// An error points at a character of the phrase: a value that is wrong at its first character (a
/// date that is not valid, a number out of range), a unit at the unit.
ParsedConditions ParseValueConditions(const QString& phrase);

/// Whether the value of a line, as ReadMetadataValue read it, satisfies the condition; its tag is
/// not looked at. Only like compares with like: dates with dates (a four-digit number being a
/// year there), numbers with numbers and coordinates, sizes with sizes; numbers as written compare
/// exactly. A condition with a unit holds only on values of that unit. Anything else never
/// satisfies a condition, "!=" included.
bool Satisfies(const ValueCondition& condition, const MetadataValue& line);

} // namespace glim
