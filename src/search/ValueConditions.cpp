// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueConditions.h"

#include <QStringView>
#include <cmath>

namespace glim {

namespace {

using Kind = MetadataValue::Kind;
using Op = ValueCondition::Op;

bool IsOperatorCharacter(QChar c) {
    return c == u'<' || c == u'>' || c == u'=' || c == u'!';
}

// The position a person counts: characters from 1, a pair of surrogates being one character.
qsizetype CharacterPosition(QStringView text, qsizetype index) {
    // Example: in "a", a surrogate pair, "<", index 3 (the '<') counts as position 3, because the
    // low half of the pair adds nothing.
    qsizetype position = 1;
    for (qsizetype i = 0; i < index && i < text.size(); ++i)
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++position;
    return position;
}

struct Operator {
    Op op;
    qsizetype at;
    qsizetype length;
};

// The operator that starts at `at`, if one does.
std::optional<Operator> OperatorAt(QStringView text, qsizetype at) {
    // Two-character operators are tried first so that "<=" is not read as "<" followed by "=".
    // text[at] below requires at to lie inside text.
    const QStringView two = text.mid(at, 2);
    if (two == u"<=")
        return Operator{Op::LessOrEqual, at, 2};
    if (two == u">=")
        return Operator{Op::GreaterOrEqual, at, 2};
    if (two == u"!=")
        return Operator{Op::NotEqual, at, 2};
    switch (text[at].unicode()) {
    case u'<':
        return Operator{Op::Less, at, 1};
    case u'>':
        return Operator{Op::Greater, at, 1};
    case u'=':
        return Operator{Op::Equal, at, 1};
    default:
        return std::nullopt;
    }
}

// The operator that ends just before `end`, if one does.
std::optional<Operator> OperatorEndingAt(QStringView text, qsizetype begin, qsizetype end) {
    if (end - begin >= 2) {
        // A one-character operator found at end-2 does not end at end, so only a length-2 result
        // is taken here; otherwise the last character alone is tried.
        if (std::optional<Operator> two = OperatorAt(text, end - 2); two && two->length == 2)
            return two;
    }
    if (end - begin >= 1)
        return OperatorAt(text, end - 1);
    return std::nullopt;
}

// The first thing in [begin, end) that looks like an operator, for saying where a value was due.
std::optional<Operator> FirstOperator(QStringView text, qsizetype begin, qsizetype end) {
    for (qsizetype i = begin; i < end; ++i) {
        if (!IsOperatorCharacter(text[i]))
            continue;
        if (std::optional<Operator> op = OperatorAt(text, i); op && i + op->length <= end)
            return op;
        // A lone '!', or an operator that would run past end, is still returned as one character
        // so that the error quotes it; its op is never used.
        return Operator{Op::NotEqual, i, 1};
    }
    return std::nullopt;
}

struct ValueOrRange {
    MetadataValue low;
    std::optional<MetadataValue> high;
};

std::optional<ValueOrRange> ReadValueOrRange(QStringView text) {
    // Only the first ".." splits a range, and both sides must read, or the whole text fails.
    const qsizetype dots = text.indexOf(u"..");
    if (dots < 0) {
        if (std::optional<MetadataValue> value = ReadTypedValue(text))
            return ValueOrRange{*value, std::nullopt};
        return std::nullopt;
    }
    const std::optional<MetadataValue> low = ReadTypedValue(text.left(dots));
    const std::optional<MetadataValue> high = ReadTypedValue(text.mid(dots + 2));
    if (!low || !high)
        return std::nullopt;
    return ValueOrRange{*low, high};
}

bool IsDateLike(const MetadataValue& v) {
    // A number flagged as a year counts as a date, and AsPeriod turns it into that year's period.
    return v.kind == Kind::Date || v.year;
}

MetadataValue AsPeriod(const MetadataValue& v) {
    return v.kind == Kind::Date ? v : YearPeriod(v.low);
}

bool Alike(const MetadataValue& a, const MetadataValue& b) {
    if (a.kind == Kind::Date || b.kind == Kind::Date)
        return IsDateLike(a) && IsDateLike(b);
    return a.kind == b.kind;
}

bool Reversed(const MetadataValue& low, const MetadataValue& high) {
    if (low.kind == Kind::Date || high.kind == Kind::Date)
        return AsPeriod(low).low >= AsPeriod(high).high;
    return low.low > high.low;
}

QString Quoted(QStringView text, const Operator& op) {
    return u'\'' + text.mid(op.at, op.length).toString() + u'\'';
}

ConditionError ExpectedValueAfter(QStringView text, const Operator& op) {
    return {QStringLiteral("expected a number or a date after ") + Quoted(text, op),
            CharacterPosition(text, op.at)};
}

// One condition, [begin, end) of the phrase; nothing is added for a blank one.
std::optional<ConditionError> ParseCondition(QStringView text, qsizetype begin, qsizetype end,
                                             std::vector<ValueCondition>& into) {
    while (begin < end && text[begin].isSpace())
        ++begin;
    while (end > begin && text[end - 1].isSpace())
        --end;
    // A blank piece, such as the one after a trailing ';' or between ";;", adds no condition and
    // is not an error.
    if (begin == end)
        return std::nullopt;

    // The value starts at a word or just after an operator; the first start that reads is the
    // longest value.
    qsizetype valueAt = -1;
    std::optional<ValueOrRange> value;
    for (qsizetype i = begin; i < end && !value; ++i) {
        // A value may begin at the piece's start, after a blank or right after an operator
        // character; blanks and operator characters are never tried as starts.
        const bool startsWord = i == begin || text[i - 1].isSpace() || IsOperatorCharacter(text[i - 1]);
        if (!startsWord || text[i].isSpace() || IsOperatorCharacter(text[i]))
            continue;
        value = ReadValueOrRange(text.mid(i, end - i));
        valueAt = i;
    }
    if (!value) {
        // With nothing readable, the error points at the first operator, or at the piece's end
        // when there is none.
        if (const std::optional<Operator> op = FirstOperator(text, begin, end))
            return ExpectedValueAfter(text, *op);
        return ConditionError{QStringLiteral("expected a number or a date"), CharacterPosition(text, end)};
    }

    qsizetype headEnd = valueAt;
    // Blanks between the operator and the value are skipped, so "x >= 5" and "x>=5" find the same
    // operator.
    while (headEnd > begin && text[headEnd - 1].isSpace())
        --headEnd;
    const std::optional<Operator> op = OperatorEndingAt(text, begin, headEnd);
    // The tag is everything before the operator, or before the value when no operator precedes it.
    const qsizetype tagEnd = op ? op->at : headEnd;
    // Tags hold no operators: one there means the value after it did not read.
    if (const std::optional<Operator> stray = FirstOperator(text, begin, tagEnd))
        return ExpectedValueAfter(text, *stray);

    ValueCondition condition;
    condition.tag = text.mid(begin, tagEnd - begin).trimmed().toString();
    condition.value = value->low;
    if (value->high) {
        // A range carries its own bounds, so an operator before it is refused. Its ends must be
        // alike and in order.
        if (op)
            return ConditionError{QStringLiteral("a range cannot follow ") + Quoted(text, *op),
                                  CharacterPosition(text, op->at)};
        if (!Alike(value->low, *value->high))
            return ConditionError{QStringLiteral("the two ends of the range are not alike"),
                                  CharacterPosition(text, valueAt)};
        if (Reversed(value->low, *value->high))
            return ConditionError{QStringLiteral("the range ends before it begins"),
                                  CharacterPosition(text, valueAt)};
        condition.op = Op::Within;
        condition.high = *value->high;
    } else {
        // A value with no operator before it is compared for equality.
        condition.op = op ? op->op : Op::Equal;
    }
    into.push_back(std::move(condition));
    return std::nullopt;
}

bool Same(double a, double b) {
    // The tolerance is relative: 1e9 and 1e9+0.5 count as the same, but 0 and 1e-12 do not,
    // because the allowed gap scales with the larger magnitude.
    return a == b || std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b));
}

bool ComparePoints(Op op, double v, double c, double high) {
    switch (op) {
    case Op::Less:
        // Near-equal values are excluded from the strict comparisons and included in the
        // non-strict ones.
        return v < c && !Same(v, c);
    case Op::LessOrEqual:
        return v < c || Same(v, c);
    case Op::Greater:
        return v > c && !Same(v, c);
    case Op::GreaterOrEqual:
        return v > c || Same(v, c);
    case Op::Equal:
        return Same(v, c);
    case Op::NotEqual:
        return !Same(v, c);
    case Op::Within:
        // Both ends of a range are inclusive, each with the same tolerance.
        return (v > c || Same(v, c)) && (v < high || Same(v, high));
    }
    return false;
}

// Periods as [low, high): "= 2019-06" asks that the line's period lie inside June, "< 2019-06"
// that it end before June began, "> 2019-06" that it begin after June ended.
bool ComparePeriods(Op op, const MetadataValue& v, const MetadataValue& c, const MetadataValue& high) {
    const bool inside = v.low >= c.low && v.high <= c.high;
    switch (op) {
    case Op::Less:
        return v.high <= c.low;
    case Op::LessOrEqual:
        // "<=" asks that the line's period end by the end of the condition's period; ">=" asks
        // that it begin no earlier than the condition's period begins.
        return v.high <= c.high;
    case Op::Greater:
        return v.low >= c.high;
    case Op::GreaterOrEqual:
        return v.low >= c.low;
    case Op::Equal:
        return inside;
    case Op::NotEqual:
        return !inside;
    case Op::Within:
        return v.low >= c.low && v.high <= high.high;
    }
    return false;
}

} // namespace

ParsedConditions ParseValueConditions(const QString& phrase) {
    ParsedConditions parsed;
    // begin may reach phrase.size() so that the piece after the last ';' is parsed; an empty
    // phrase gives one blank piece and then the "expected a condition" error at position 1.
    for (qsizetype begin = 0; begin <= phrase.size();) {
        qsizetype end = phrase.indexOf(u';', begin);
        if (end < 0)
            end = phrase.size();
        if (std::optional<ConditionError> error = ParseCondition(phrase, begin, end, parsed.conditions)) {
            // The first error drops every condition read so far, so a result holds either
            // conditions or an error, never both.
            parsed.conditions.clear();
            parsed.error = std::move(error);
            return parsed;
        }
        begin = end + 1;
    }
    if (parsed.conditions.empty())
        parsed.error = ConditionError{QStringLiteral("expected a condition"), 1};
    return parsed;
}

bool Satisfies(const ValueCondition& condition, const MetadataValue& line) {
    // A line with no value satisfies no condition, not even "!=".
    if (line.kind == Kind::None)
        return false;
    const bool within = condition.op == Op::Within;
    const bool dateCondition =
        condition.value.kind == Kind::Date || (within && condition.high.kind == Kind::Date);
    // A year-number line is compared as a period only against a date condition; against a number
    // it falls through and compares as a number.
    if (line.kind == Kind::Date || (line.year && dateCondition)) {
        if (!IsDateLike(condition.value) || (within && !IsDateLike(condition.high)))
            return false;
        return ComparePeriods(condition.op, AsPeriod(line), AsPeriod(condition.value),
                              within ? AsPeriod(condition.high) : MetadataValue{});
    }
    // A date condition never matches a line that is neither a date nor a year.
    if (dateCondition)
        return false;
    // A coordinate is typed as a number.
    const bool sizeWanted = condition.value.kind == Kind::Size;
    // Sizes compare only with sizes: a size condition fails on a plain number line, and a number
    // condition fails on a size line.
    if (sizeWanted != (line.kind == Kind::Size))
        return false;
    return ComparePoints(condition.op, line.low, condition.value.low, condition.high.low);
}

} // namespace glim
