// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueConditions.h"

#include <QCoreApplication>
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
        return Operator{Op::NotEqual, i, 1};
    }
    return std::nullopt;
}

struct ValueOrRange {
    MetadataValue low;
    std::optional<MetadataValue> high;
};

// A value or a range from the start of `text`; when it is none, `problem` may say why, with its
// place counted in `text`.
std::optional<ValueOrRange> ReadValueOrRange(QStringView text,
                                             std::optional<TypedValueProblem>* problem = nullptr) {
    const qsizetype dots = text.indexOf(u"..");
    if (dots < 0) {
        if (std::optional<MetadataValue> value = ReadTypedValue(text))
            return ValueOrRange{*value, std::nullopt};
        if (problem)
            *problem = TypedValueProblemOf(text);
        return std::nullopt;
    }
    std::optional<MetadataValue> low = ReadTypedValue(text.left(dots));
    std::optional<MetadataValue> high = ReadTypedValue(text.mid(dots + 2));
    if (!low || !high) {
        if (problem) {
            if (!low)
                *problem = TypedValueProblemOf(text.left(dots));
            else if ((*problem = TypedValueProblemOf(text.mid(dots + 2))))
                (*problem)->at += dots + 2;
        }
        return std::nullopt;
    }
    // "100..200 mm": a unit written at one end holds for both.
    if (low->unit == MetadataValue::NoUnit)
        low->unit = high->unit;
    if (high->unit == MetadataValue::NoUnit)
        high->unit = low->unit;
    return ValueOrRange{*low, high};
}

// Where a value may begin: at the condition's start, after a blank, an operator or a letter
// ("ISO800"), never inside a run of digits or after other signs ("2019-13", "1/0").
bool MayStartAt(QStringView text, qsizetype begin, qsizetype i) {
    if (text[i].isSpace() || IsOperatorCharacter(text[i]))
        return false;
    if (i == begin)
        return true;
    const QChar before = text[i - 1];
    if (before.isSpace() || IsOperatorCharacter(before))
        return true;
    // A letter right after a digit belongs to what that digit starts: the exponent of "1e309".
    return before.isLetter() && !text[i].isLetter() && !(i - 1 > begin && text[i - 2].isDigit());
}

bool IsDateLike(const MetadataValue& v) {
    return v.kind == Kind::Date || v.year;
}

MetadataValue AsPeriod(const MetadataValue& v) {
    return v.kind == Kind::Date ? v : YearPeriod(v.low);
}

bool Alike(const MetadataValue& a, const MetadataValue& b) {
    if (a.kind == Kind::Date || b.kind == Kind::Date)
        return IsDateLike(a) && IsDateLike(b);
    return a.kind == b.kind && a.unit == b.unit;
}

// -1, 0 or 1 as `a` is below, equal to or above `b`: exactly where both were written as numbers,
// and within a billionth where a coordinate's minutes and seconds made one a sum of thirds.
int ComparePoints(const MetadataValue& a, const MetadataValue& b) {
    if (a.isExact && b.isExact)
        return CompareExact(a.exact, b.exact);
    const double x = a.low, y = b.low;
    if (x == y || std::abs(x - y) <= 1e-9 * std::max(std::abs(x), std::abs(y)))
        return 0;
    return x < y ? -1 : 1;
}

bool Reversed(const MetadataValue& low, const MetadataValue& high) {
    if (low.kind == Kind::Date || high.kind == Kind::Date)
        return AsPeriod(low).low >= AsPeriod(high).high;
    return ComparePoints(low, high) > 0;
}

QString OperatorText(QStringView text, const Operator& op) {
    return text.mid(op.at, op.length).toString();
}

ConditionError ExpectedValueAfter(QStringView text, const Operator& op) {
    //: %1 is an operator of the conditions, such as >=.
    return {QCoreApplication::translate("glim::CompareLanguage", "expected a number or a date after '%1'")
                .arg(OperatorText(text, op)),
            CharacterPosition(text, op.at)};
}

// A word where a value was due is most often text meant to be found.
ConditionError WithTextHint(ConditionError error) {
    //: Keep "~" and "Make ~ Canon" as they are: they are written in the conditions.
    error.hint = QCoreApplication::translate("glim::CompareLanguage", "use ~ for text, as in Make ~ Canon");
    return error;
}

// Why the condition [begin, end) holds no value: the text after its operator, or without one the
// first place that starts like a value and says what is wrong with it; else that a value was due,
// pointing at the operator or the condition's last character.
ConditionError NoValue(QStringView text, qsizetype begin, qsizetype end) {
    const std::optional<Operator> op = FirstOperator(text, begin, end);
    std::optional<TypedValueProblem> problem;
    qsizetype from = begin;
    if (op) {
        from = op->at + op->length;
        while (from < end && text[from].isSpace())
            ++from;
        if (from < end)
            ReadValueOrRange(text.mid(from, end - from), &problem);
    } else {
        for (; from < end && !problem; ++from) {
            if (MayStartAt(text, begin, from))
                ReadValueOrRange(text.mid(from, end - from), &problem);
        }
        --from;
    }
    if (problem)
        return {problem->reason, CharacterPosition(text, from + problem->at)};
    if (op) {
        const ConditionError error = ExpectedValueAfter(text, *op);
        return from < end ? WithTextHint(error) : error;
    }
    return {QCoreApplication::translate("glim::CompareLanguage", "expected a number or a date"),
            CharacterPosition(text, end - 1)};
}

// One condition, [begin, end) of the phrase; nothing is added for a blank one.
std::optional<ConditionError> ParseCondition(QStringView text, qsizetype begin, qsizetype end,
                                             std::vector<ValueCondition>& into) {
    while (begin < end && text[begin].isSpace())
        ++begin;
    while (end > begin && text[end - 1].isSpace())
        --end;
    if (begin == end)
        return std::nullopt;

    // The value starts at a word or just after an operator; the first start that reads is the
    // longest value.
    qsizetype valueAt = -1;
    std::optional<ValueOrRange> value;
    for (qsizetype i = begin; i < end && !value; ++i) {
        if (!MayStartAt(text, begin, i))
            continue;
        value = ReadValueOrRange(text.mid(i, end - i));
        valueAt = i;
    }
    if (!value)
        return NoValue(text, begin, end);

    qsizetype headEnd = valueAt;
    while (headEnd > begin && text[headEnd - 1].isSpace())
        --headEnd;
    const std::optional<Operator> op = OperatorEndingAt(text, begin, headEnd);
    const qsizetype tagEnd = op ? op->at : headEnd;
    // Tags hold no operators: one there means the value after it did not read.
    if (const std::optional<Operator> stray = FirstOperator(text, begin, tagEnd))
        return WithTextHint(ExpectedValueAfter(text, *stray));

    ValueCondition condition;
    condition.tag = text.mid(begin, tagEnd - begin).trimmed().toString();
    condition.value = value->low;
    if (value->high) {
        if (op)
            //: %1 is an operator of the conditions, such as >=; a range is written LOW..HIGH.
            return ConditionError{
                QCoreApplication::translate("glim::CompareLanguage", "a range cannot follow '%1'")
                    .arg(OperatorText(text, *op)),
                CharacterPosition(text, op->at)};
        if (!Alike(value->low, *value->high))
            return ConditionError{QCoreApplication::translate("glim::CompareLanguage",
                                                              "the two ends of the range are not alike"),
                                  CharacterPosition(text, valueAt)};
        if (Reversed(value->low, *value->high))
            return ConditionError{
                QCoreApplication::translate("glim::CompareLanguage", "the range ends before it begins"),
                CharacterPosition(text, valueAt)};
        condition.op = Op::Within;
        condition.high = *value->high;
    } else {
        condition.op = op ? op->op : Op::Equal;
    }
    into.push_back(std::move(condition));
    return std::nullopt;
}

bool Holds(Op op, int toValue, int toHigh) {
    switch (op) {
    case Op::Less:
        return toValue < 0;
    case Op::LessOrEqual:
        return toValue <= 0;
    case Op::Greater:
        return toValue > 0;
    case Op::GreaterOrEqual:
        return toValue >= 0;
    case Op::Equal:
        return toValue == 0;
    case Op::NotEqual:
        return toValue != 0;
    case Op::Within:
        return toValue >= 0 && toHigh <= 0;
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

bool IsSeparator(QChar c) {
    return c == u';' || c == u'|';
}

// Reads a phrase of groups of conditions, left to right.
class PhraseParser {
public:
    explicit PhraseParser(QStringView text) : m_text(text) {}

    std::optional<ConditionError> parse(std::vector<std::vector<Condition>>& groups) {
        for (;;) {
            std::vector<Condition> group;
            if (std::optional<ConditionError> error = parseGroup(group))
                return error;
            if (!group.empty())
                groups.push_back(std::move(group));
            if (m_at >= m_text.size())
                return std::nullopt;
            ++m_at; // the ";"
        }
    }

private:
    qsizetype end() const { return m_text.size(); }
    bool atSeparatorOrEnd() const { return m_at >= end() || IsSeparator(m_text[m_at]); }
    ConditionError errorAt(QString reason, qsizetype index) const {
        return {std::move(reason), CharacterPosition(m_text, index)};
    }

    void skipBlanks() {
        while (m_at < end() && m_text[m_at].isSpace())
            ++m_at;
    }

    // Conditions up to the next ";" or the end, separated by "|"; none for a blank group.
    std::optional<ConditionError> parseGroup(std::vector<Condition>& group) {
        qsizetype bar = -1;
        for (;;) {
            skipBlanks();
            if (atSeparatorOrEnd()) {
                if (m_at < end() && m_text[m_at] == u'|')
                    //: Texts about the conditions: keep the operators (; | ~ < = >) as they are.
                    return errorAt(QCoreApplication::translate("glim::CompareLanguage",
                                                               "expected a condition before '|'"),
                                   m_at);
                if (bar >= 0)
                    return errorAt(QCoreApplication::translate("glim::CompareLanguage",
                                                               "expected a condition after '|'"),
                                   bar);
                return std::nullopt;
            }
            Condition condition;
            if (std::optional<ConditionError> error = parseCondition(condition))
                return error;
            group.push_back(std::move(condition));
            skipBlanks();
            if (m_at < end() && m_text[m_at] == u'|') {
                bar = m_at++;
                continue;
            }
            return std::nullopt;
        }
    }

    // The keyword at the current place, if a whole word there is one and a blank follows it.
    std::optional<Condition::Kind> keywordHere(qsizetype& length, bool& absence) const {
        qsizetype word = m_at;
        while (word < end() && m_text[word].isLetter())
            ++word;
        if (word == m_at || word >= end() || !m_text[word].isSpace())
            return std::nullopt;
        const QStringView name = m_text.mid(m_at, word - m_at);
        length = word - m_at;
        absence = false;
        if (name.compare(u"not", Qt::CaseInsensitive) == 0)
            return Condition::Kind::Not;
        if (name.compare(u"has", Qt::CaseInsensitive) == 0)
            return Condition::Kind::Has;
        if (name.compare(u"no", Qt::CaseInsensitive) == 0) {
            absence = true;
            return Condition::Kind::Has;
        }
        return std::nullopt;
    }

    // A quoted text starting at the current place (a quote); `\"` and `\\` stand for a quote
    // and a backslash.
    std::optional<ConditionError> readQuoted(QString& into) {
        const qsizetype opening = m_at++;
        into.clear();
        for (; m_at < end(); ++m_at) {
            const QChar c = m_text[m_at];
            if (c == u'"') {
                ++m_at;
                return std::nullopt;
            }
            if (c == u'\\' && m_at + 1 < end() && (m_text[m_at + 1] == u'"' || m_text[m_at + 1] == u'\\'))
                ++m_at;
            into += m_text[m_at];
        }
        return errorAt(QCoreApplication::translate("glim::CompareLanguage", "the quote is not closed"),
                       opening);
    }

    // After a quoted text, only blanks may come before the next separator.
    std::optional<ConditionError> endAfterQuote() {
        skipBlanks();
        if (atSeparatorOrEnd())
            return std::nullopt;
        return errorAt(
            QCoreApplication::translate("glim::CompareLanguage", "expected ';' or '|' after the quoted text"),
            m_at);
    }

    qsizetype nextSeparator(qsizetype from) const {
        while (from < end() && !IsSeparator(m_text[from]))
            ++from;
        return from;
    }

    QString typedFrom(qsizetype begin) const { return m_text.mid(begin, m_at - begin).trimmed().toString(); }

    std::optional<ConditionError> parseCondition(Condition& condition) {
        const qsizetype begin = m_at;
        qsizetype length = 0;
        bool absence = false;
        const std::optional<Condition::Kind> keyword = keywordHere(length, absence);
        if (!keyword) {
            if (std::optional<ConditionError> error = parseComparison(condition))
                return error;
            condition.typed = typedFrom(begin);
            return std::nullopt;
        }
        const QString name = m_text.mid(begin, length).toString();
        m_at += length;
        skipBlanks();
        if (*keyword == Condition::Kind::Not) {
            if (atSeparatorOrEnd())
                //: %1 is the keyword not, as typed, which stays as it is.
                return errorAt(
                    QCoreApplication::translate("glim::CompareLanguage", "expected a condition after '%1'")
                        .arg(name),
                    begin);
            Condition denied;
            if (std::optional<ConditionError> error = parseCondition(denied))
                return error;
            condition.kind = Condition::Kind::Not;
            condition.inner.push_back(std::move(denied));
            condition.typed = typedFrom(begin);
            return std::nullopt;
        }
        Condition has;
        has.kind = Condition::Kind::Has;
        if (m_at < end() && m_text[m_at] == u'"') {
            if (std::optional<ConditionError> error = readQuoted(has.tag))
                return error;
            if (std::optional<ConditionError> error = endAfterQuote())
                return error;
        } else {
            const qsizetype tagEnd = nextSeparator(m_at);
            for (qsizetype i = m_at; i < tagEnd; ++i) {
                if (IsOperatorCharacter(m_text[i]) || m_text[i] == u'~')
                    //: %1 is an operator character, such as < or ~.
                    return errorAt(QCoreApplication::translate("glim::CompareLanguage",
                                                               "a tag that holds '%1' is written in quotes")
                                       .arg(m_text[i]),
                                   i);
            }
            has.tag = m_text.mid(m_at, tagEnd - m_at).trimmed().toString();
            m_at = tagEnd;
        }
        if (has.tag.isEmpty())
            //: %1 is the keyword typed (has or no), which stays as it is.
            return errorAt(
                QCoreApplication::translate("glim::CompareLanguage", "expected a tag after '%1'").arg(name),
                begin);
        if (absence) {
            condition.kind = Condition::Kind::Not;
            condition.inner.push_back(std::move(has));
        } else {
            condition = std::move(has);
        }
        condition.typed = typedFrom(begin);
        return std::nullopt;
    }

    // `TAG ~ TEXT`, `TAG = "TEXT"`, `TAG != "TEXT"` or a comparison of values; the tag may be
    // quoted.
    std::optional<ConditionError> parseComparison(Condition& condition) {
        const qsizetype begin = m_at;
        std::optional<QString> quotedTag;
        if (m_text[m_at] == u'"') {
            quotedTag.emplace();
            if (std::optional<ConditionError> error = readQuoted(*quotedTag))
                return error;
            skipBlanks();
        }
        const qsizetype afterTag = m_at;
        qsizetype op = m_at;
        while (op < end() && !IsSeparator(m_text[op]) && !IsOperatorCharacter(m_text[op]) &&
               m_text[op] != u'~')
            ++op;
        const bool tilde = op < end() && m_text[op] == u'~';
        qsizetype opLength = 0;
        if (op < end() && m_text[op] == u'=')
            opLength = 1;
        else if (op + 1 < end() && m_text[op] == u'!' && m_text[op + 1] == u'=')
            opLength = 2;
        qsizetype quoteAt = op + opLength;
        while (opLength > 0 && quoteAt < end() && m_text[quoteAt].isSpace())
            ++quoteAt;
        const bool quotedText = opLength > 0 && quoteAt < end() && m_text[quoteAt] == u'"';
        if (!tilde && !quotedText)
            return parseValues(condition, begin, quotedTag, afterTag);

        if (quotedTag && op != afterTag)
            return errorAt(QCoreApplication::translate("glim::CompareLanguage",
                                                       "expected an operator after the quoted tag"),
                           afterTag);
        condition.tag = quotedTag ? *quotedTag : m_text.mid(begin, op - begin).trimmed().toString();
        if (tilde)
            return parseContains(condition, op);
        condition.kind = opLength == 1 ? Condition::Kind::Equals : Condition::Kind::DiffersFrom;
        m_at = quoteAt;
        if (std::optional<ConditionError> error = readQuoted(condition.text))
            return error;
        return endAfterQuote();
    }

    // The text after the `~` at `tilde`: quoted, or the rest of the condition.
    std::optional<ConditionError> parseContains(Condition& condition, qsizetype tilde) {
        condition.kind = Condition::Kind::Contains;
        m_at = tilde + 1;
        skipBlanks();
        if (m_at < end() && m_text[m_at] == u'"') {
            if (std::optional<ConditionError> error = readQuoted(condition.text))
                return error;
            return endAfterQuote();
        }
        const qsizetype textEnd = nextSeparator(m_at);
        condition.text = m_text.mid(m_at, textEnd - m_at).trimmed().toString();
        m_at = textEnd;
        if (condition.text.isEmpty())
            return errorAt(QCoreApplication::translate("glim::CompareLanguage", "expected a text after '~'"),
                           tilde);
        return std::nullopt;
    }

    // A comparison of values from the current place to the next separator; after a quoted tag,
    // only its operator and value.
    std::optional<ConditionError> parseValues(Condition& condition, qsizetype begin,
                                              const std::optional<QString>& quotedTag, qsizetype afterTag) {
        const qsizetype conditionEnd = nextSeparator(m_at);
        std::vector<ValueCondition> read;
        if (std::optional<ConditionError> error = ParseCondition(m_text, m_at, conditionEnd, read))
            return error;
        if (read.empty()) // only a quoted tag
            return errorAt(
                QCoreApplication::translate("glim::CompareLanguage", "expected a number or a date"),
                std::max(begin, conditionEnd - 1));
        if (quotedTag) {
            if (!read.front().tag.isEmpty())
                return errorAt(QCoreApplication::translate("glim::CompareLanguage",
                                                           "expected an operator after the quoted tag"),
                               afterTag);
            read.front().tag = *quotedTag;
        }
        condition.kind = Condition::Kind::Value;
        condition.value = std::move(read.front());
        condition.tag = condition.value.tag;
        m_at = conditionEnd;
        return std::nullopt;
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

} // namespace

ParsedConditions ParseValueConditions(const QString& phrase) {
    ParsedConditions parsed;
    PhraseParser parser(phrase);
    if (std::optional<ConditionError> error = parser.parse(parsed.groups)) {
        parsed.groups.clear();
        parsed.error = std::move(error);
    } else if (parsed.groups.empty()) {
        parsed.error =
            ConditionError{QCoreApplication::translate("glim::CompareLanguage", "expected a condition"), 1};
    }
    return parsed;
}

bool Satisfies(const ValueCondition& condition, const MetadataValue& line) {
    if (line.kind == Kind::None)
        return false;
    const bool within = condition.op == Op::Within;
    const bool dateCondition =
        condition.value.kind == Kind::Date || (within && condition.high.kind == Kind::Date);
    if (line.kind == Kind::Date || (line.year && dateCondition)) {
        if (!IsDateLike(condition.value) || (within && !IsDateLike(condition.high)))
            return false;
        return ComparePeriods(condition.op, AsPeriod(line), AsPeriod(condition.value),
                              within ? AsPeriod(condition.high) : MetadataValue{});
    }
    if (dateCondition)
        return false;
    // A coordinate is typed as a number.
    const bool sizeWanted = condition.value.kind == Kind::Size;
    if (sizeWanted != (line.kind == Kind::Size))
        return false;
    if (condition.value.unit != MetadataValue::NoUnit && condition.value.unit != line.unit)
        return false;
    return Holds(condition.op, ComparePoints(line, condition.value),
                 within ? ComparePoints(line, condition.high) : 0);
}

} // namespace glim
