// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "MetadataValue.h"

#include <QString>
#include <QStringView>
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

/// One condition of a phrase, as it was written.
struct Condition {
    enum class Kind {
        Value,       ///< `TAG OP VALUE`, `TAG LOW..HIGH`: `value` holds it
        Contains,    ///< `TAG ~ TEXT`: some line's value contains `text`, case ignored
        Equals,      ///< `TAG = "TEXT"`: some line's value is `text`, case ignored
        DiffersFrom, ///< `TAG != "TEXT"`: some line's value is not `text`, case ignored
        Has,         ///< `has TAG`: some line has the tag
        Not,         ///< `not CONDITION` (and `no TAG`, as `not has TAG`): no line satisfies `inner`
    };

    Kind kind = Kind::Value;
    /// A pattern on the tag as shown (TagPattern); empty when every line is to be tried.
    QString tag;
    ValueCondition value;
    QString text;
    /// For Kind::Not, the one condition it denies.
    std::vector<Condition> inner;
    /// The condition as typed, blanks around it left out: what a row found by absence shows.
    QString typed;

    bool operator==(const Condition&) const = default;
};

/// Why a phrase is no list of conditions, and where: `position` counts characters (not UTF-16
/// units) of the whole phrase from 1. `hint` says what to write instead, where that is known.
struct ConditionError {
    QString reason;
    qsizetype position = 1;
    QString hint = {};

    bool operator==(const ConditionError&) const = default;
};

struct ParsedConditions {
    /// Every group must hold; a group holds when one of its conditions does.
    std::vector<std::vector<Condition>> groups;
    std::optional<ConditionError> error;
};

/// Reads a phrase: groups separated by ";" (blank ones passed over), each of conditions
/// separated by "|", which binds tighter. A condition is `has TAG`, `no TAG`, `not CONDITION`
/// (the keywords in any case, each a whole word followed by a blank), `TAG ~ TEXT`,
/// `TAG = "TEXT"`, `TAG != "TEXT"`, or a comparison of values. A tag may be written in quotes,
/// and must be where it starts with a keyword or holds an operator; in quotes `\"` stands for
/// a quote and `\\` for a backslash.
///
/// In a comparison of values, the value is the longest text at its end that reads as a value or
/// a range (ReadTypedValue; a date and time holds one blank), so "AE Max Aperture 2 4..8" is the
/// tag "AE Max Aperture 2" and the range from 4 to 8; before it may stand an operator, and before
/// that the tag. A value starts after a blank, an operator or a letter ("ISO800"), never inside a
/// run of digits.
///
/// An error points at a character of the phrase: a value that is wrong at its first character (a
/// date that is not valid, a number out of range), a unit at the unit, a quote left open at the
/// quote, an empty side of "|" at the "|", a keyword without a tag at the keyword.
ParsedConditions ParseValueConditions(const QString& phrase);

/// Whether the value of a line, as ReadMetadataValue read it, satisfies the condition; its tag is
/// not looked at. Only like compares with like: dates with dates (a four-digit number being a
/// year there), numbers with numbers and coordinates, sizes with sizes; numbers as written compare
/// exactly. A condition with a unit holds only on values of that unit. Anything else never
/// satisfies a condition, "!=" included.
bool Satisfies(const ValueCondition& condition, const MetadataValue& line);

} // namespace glim
