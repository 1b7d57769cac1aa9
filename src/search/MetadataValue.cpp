// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataValue.h"

#include <QString>
#include <cmath>

namespace glim {

namespace {

// Dates become seconds from 1970-01-01 00:00, with no time zone applied.
constexpr double SecondsPerDay = 86400;

// Days from 1970-01-01 in the proleptic Gregorian calendar, for any year ExifTool may print.
qint64 DaysFromCivil(qint64 year, int month, int day) {
    // Counts years from March, so 29 February falls at the end of a year, and groups them in
    // 400-year eras of 146097 days. For example, 1970-01-01 gives year 1969, era 4, yearOfEra 369,
    // dayOfYear 306 and dayOfEra 135080. That makes 584388 + 135080 - 719468 = 0.
    year -= month <= 2;
    // Rounds negative years down rather than toward zero, so yearOfEra stays in 0..399.
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, because it indexes the table directly. Callers check this first.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t';
}

// Reads a text from left to right; every read either takes what it asks for or moves nothing.
class Cursor {
public:
    explicit Cursor(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_at >= m_text.size(); }
    // Gives a null QChar past the end, so digit and character tests there simply fail.
    QChar peek(qsizetype ahead = 0) const {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : QChar();
    }
    qsizetype position() const { return m_at; }
    QStringView rest() const { return m_text.mid(m_at); }

    bool take(QChar c) {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }
    bool takeOneOf(QChar a, QChar b) { return take(a) || take(b); }
    void skipSpaces() {
        while (IsSpace(peek()))
            ++m_at;
    }

    /// Exactly `count` digits.
    std::optional<int> digits(int count) {
        // Reads exactly count digits and fails when one more digit follows. For example, digits(4)
        // on "20241" fails. Nothing is consumed on failure.
        int value = 0;
        for (int i = 0; i < count; ++i) {
            if (!IsDigit(peek(i)))
                return std::nullopt;
            value = value * 10 + (peek(i).unicode() - u'0');
        }
        if (IsDigit(peek(count)))
            return std::nullopt;
        m_at += count;
        return value;
    }

    /// A decimal number with an optional sign and exponent: "-1.5", ".5", "2e-3".
    std::optional<double> number(bool signAllowed) {
        // Scans ahead without moving m_at and converts only the matched span. A '.' belongs to the
        // number only when a digit follows it, so "5." leaves the dot. ".5" is accepted, but a
        // lone sign is not. A value that overflows, such as "1e999", is refused.
        qsizetype end = m_at;
        if (signAllowed && (peek() == u'+' || peek() == u'-'))
            ++end;
        const qsizetype mantissa = end;
        while (end < m_text.size() && IsDigit(m_text[end]))
            ++end;
        qsizetype wholeDigits = end - mantissa;
        qsizetype fractionDigits = 0;
        if (end < m_text.size() && m_text[end] == u'.' && end + 1 < m_text.size() &&
            IsDigit(m_text[end + 1])) {
            for (++end; end < m_text.size() && IsDigit(m_text[end]); ++end)
                ++fractionDigits;
        }
        if (wholeDigits + fractionDigits == 0)
            return std::nullopt;
        // An "e" only starts an exponent when digits follow; otherwise it belongs to a unit.
        if (end < m_text.size() && (m_text[end] == u'e' || m_text[end] == u'E')) {
            qsizetype exponent = end + 1;
            if (exponent < m_text.size() && (m_text[exponent] == u'+' || m_text[exponent] == u'-'))
                ++exponent;
            if (exponent < m_text.size() && IsDigit(m_text[exponent])) {
                while (exponent < m_text.size() && IsDigit(m_text[exponent]))
                    ++exponent;
                end = exponent;
            }
        }
        bool ok = false;
        const double value = m_text.mid(m_at, end - m_at).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        m_at = end;
        return value;
    }

    /// A number, or a fraction of two ("1/864", "+2/3"); `fraction` says which it was.
    std::optional<double> numberOrFraction(bool* fraction) {
        // '/' starts a denominator only when a digit or ".digit" follows it. The denominator takes
        // no sign, and "1/864" gives about 0.001157. A bad or zero denominator moves the cursor
        // back to the start. *fraction is left untouched when there is no numerator.
        const qsizetype start = m_at;
        const std::optional<double> numerator = number(true);
        if (!numerator)
            return std::nullopt;
        *fraction = false;
        if (peek() == u'/' && (IsDigit(peek(1)) || (peek(1) == u'.' && IsDigit(peek(2))))) {
            ++m_at;
            const std::optional<double> denominator = number(false);
            // "1/0" names no quantity.
            if (!denominator || *denominator == 0) {
                m_at = start;
                return std::nullopt;
            }
            *fraction = true;
            return *numerator / *denominator;
        }
        return numerator;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

// Marks the time span from low to high, in seconds.
MetadataValue Period(double low, double high) {
    return {MetadataValue::Kind::Date, low, high, false};
}

MetadataValue Point(MetadataValue::Kind kind, double value) {
    return {kind, value, value, false};
}

// "YYYY-MM", "YYYY-MM-DD", then " HH:MM", ":SS" and a fraction, "-" or ":" between the parts of
// the day, and a zone that is read and left out. Nothing unless the date is the whole text.
std::optional<MetadataValue> ReadDate(QStringView text) {
    // For example, "2024-02" with nothing after it is all of February 2024, which is 29 days
    // because 2024 is a leap year. "2024:03:15 10:20:30.25+02:00" starts 37230.25 s into that day
    // and lasts 0.01 s. The time is taken as written, and the zone only has to be well formed.
    Cursor c(text);
    const std::optional<int> year = c.digits(4);
    if (!year || !c.takeOneOf(u'-', u':'))
        return std::nullopt;
    const std::optional<int> month = c.digits(2);
    if (!month || *month < 1 || *month > 12)
        return std::nullopt;
    const double monthStart = double(DaysFromCivil(*year, *month, 1)) * SecondsPerDay;
    if (c.atEnd())
        return Period(monthStart, monthStart + DaysInMonth(*year, *month) * SecondsPerDay);
    if (!c.takeOneOf(u'-', u':'))
        return std::nullopt;
    const std::optional<int> day = c.digits(2);
    if (!day || *day < 1 || *day > DaysInMonth(*year, *month))
        return std::nullopt;
    double low = double(DaysFromCivil(*year, *month, *day)) * SecondsPerDay;
    double length = SecondsPerDay;
    if (c.take(u' ') || c.take(u'T')) {
        const std::optional<int> hour = c.digits(2);
        std::optional<int> minute;
        if (!hour || *hour > 23 || !c.take(u':') || !(minute = c.digits(2)) || *minute > 59)
            return std::nullopt;
        low += *hour * 3600.0 + *minute * 60.0;
        length = 60;
        if (c.take(u':')) {
            const std::optional<int> second = c.digits(2);
            // A second of 60 is allowed, so a leap second is accepted.
            if (!second || *second > 60)
                return std::nullopt;
            low += *second;
            length = 1;
            if (c.peek() == u'.' && IsDigit(c.peek(1))) {
                const qsizetype start = c.position();
                c.take(u'.');
                while (IsDigit(c.peek()))
                    c.take(c.peek());
                const QStringView fraction = text.mid(start, c.position() - start);
                low += fraction.toDouble();
                // The fraction is counted with its dot, so ".25" has size 3 and gives a length of
                // 10^-2.
                length = std::pow(10.0, -double(fraction.size() - 1));
            }
        }
    }
    // Accepts "Z", "+HH", "+HH:MM" or "+HHMM". A third digit makes digits(2) fail, which sends
    // "+0200" to digits(4).
    if (c.take(u'Z')) {
    } else if (c.peek() == u'+' || c.peek() == u'-') {
        c.take(c.peek());
        if (c.digits(2)) {
            if (c.take(u':') && !c.digits(2))
                return std::nullopt;
        } else if (!c.digits(4)) {
            return std::nullopt;
        }
    }
    // Only trailing spaces and tabs may follow. Any other leftover text means this is not a date.
    c.skipSpaces();
    if (!c.atEnd())
        return std::nullopt;
    return Period(low, low + length);
}

bool IsFourDigitYear(QStringView text) {
    return text.size() == 4 && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2]) && IsDigit(text[3]);
}

// A bare four-digit year is a Number with its year flag set, not a span.
MetadataValue Year(QStringView text) {
    MetadataValue value = Point(MetadataValue::Kind::Number, text.toInt());
    value.year = true;
    return value;
}

// `47 deg 22' 37.20" N`, with the minutes and seconds optional and the letter too.
MetadataValue ReadCoordinate(QStringView text) {
    // Minutes and seconds are optional, and each needs its mark. "47 deg 22' 37.20\" N" gives 47 +
    // 22/60 + 37.2/3600 ≈ 47.377. Any failure gives an empty MetadataValue.
    Cursor c(text);
    const std::optional<double> degrees = c.number(true);
    c.skipSpaces();
    if (!degrees || !c.rest().startsWith(u"deg"))
        return {};
    // Starts a new cursor just past "deg", so later reads work on the rest of the text.
    c = Cursor(c.rest().mid(3));
    // The minutes and seconds are added to the size of the degrees. "-47 deg 30'" therefore gives
    // -47.5, not -46.5. S or W makes the result negative even without a minus sign.
    double magnitude = std::abs(*degrees);
    c.skipSpaces();
    if (const std::optional<double> minutes = c.number(false)) {
        if (!c.take(u'\''))
            return {};
        magnitude += *minutes / 60;
        c.skipSpaces();
        if (const std::optional<double> seconds = c.number(false)) {
            if (!c.take(u'"'))
                return {};
            magnitude += *seconds / 3600;
            c.skipSpaces();
        }
    }
    bool negative = *degrees < 0;
    if (c.takeOneOf(u'S', u'W'))
        negative = true;
    else
        c.takeOneOf(u'N', u'E');
    c.skipSpaces();
    if (!c.atEnd())
        return {};
    return Point(MetadataValue::Kind::Coordinate, negative ? -magnitude : magnitude);
}

// The units ExifTool 12.57 prints a file size in, and what they stand for.
std::optional<double> PrintedSizeFactor(QStringView unit) {
    // Decimal factors with exact case, such as "12.5 MB" giving 12500000 bytes.
    if (unit == u"bytes")
        return 1;
    if (unit == u"kB")
        return 1e3;
    if (unit == u"MB")
        return 1e6;
    if (unit == u"GB")
        return 1e9;
    if (unit == u"TB")
        return 1e12;
    return std::nullopt;
}

// What a person may type: any case, and the singular.
std::optional<double> TypedSizeFactor(QStringView unit) {
    // Compared without regard to case. "b", "byte" and "bytes" all mean single bytes.
    static const struct {
        const char16_t* name;
        double factor;
    } units[] = {{u"b", 1},    {u"byte", 1}, {u"bytes", 1}, {u"kb", 1e3},
                 {u"mb", 1e6}, {u"gb", 1e9}, {u"tb", 1e12}};
    for (const auto& u : units) {
        if (unit.compare(QStringView(u.name), Qt::CaseInsensitive) == 0)
            return u.factor;
    }
    return std::nullopt;
}

bool MayStartValue(QChar c) {
    return IsDigit(c) || c == u'+' || c == u'-' || c == u'.';
}

} // namespace

// The year is cut toward zero and covers 1 January up to the next 1 January.
MetadataValue YearPeriod(double year) {
    const qint64 y = qint64(year);
    return Period(double(DaysFromCivil(y, 1, 1)) * SecondsPerDay,
                  double(DaysFromCivil(y + 1, 1, 1)) * SecondsPerDay);
}

// The first character that is not a space decides. Empty or all-space text is never a value.
bool MayBeValue(QStringView text) {
    for (QChar c : text) {
        if (!c.isSpace())
            return MayStartValue(c);
    }
    return false;
}

// Tries in order a bare year, a date, a coordinate, and then a number with an optional unit. Text
// that fits none of them gives an empty MetadataValue.
MetadataValue ReadMetadataValue(QStringView text) {
    // Most values are words: they are turned away at their first character.
    if (!MayBeValue(text))
        return {};
    text = text.trimmed();
    if (text.size() >= 4 && IsDigit(text[0])) {
        // "2024" on its own becomes a year number, not the whole-year span that a date would give.
        if (IsFourDigitYear(text))
            return Year(text);
        if (const std::optional<MetadataValue> date = ReadDate(text))
            return *date;
    }
    if (text.contains(u" deg"))
        return ReadCoordinate(text);

    Cursor c(text);
    bool fraction = false;
    const std::optional<double> number = c.numberOrFraction(&fraction);
    if (!number)
        return {};
    // A number followed by ":digit", such as "12:30", is a time of day or a ratio, not a quantity.
    if (c.peek() == u':' && IsDigit(c.peek(1)))
        return {};
    // Everything after the number is its unit. Fractions are never file sizes.
    const QStringView unit = c.rest().trimmed();
    if (!fraction) {
        if (const std::optional<double> factor = PrintedSizeFactor(unit))
            return Point(MetadataValue::Kind::Size, *number * *factor);
    }
    // For example, "15 m Below Sea Level" gives -15.
    if (unit.endsWith(u"Below Sea Level"))
        return Point(MetadataValue::Kind::Number, -*number);
    return Point(MetadataValue::Kind::Number, *number);
}

// Reads what a person types, and is stricter than ReadMetadataValue. Only a full date is accepted
// once "YYYY-" or "YYYY:" starts the text, and ReadDate's empty result is passed on. After a
// number, only a size unit may follow, so "5 kb" gives 5000 while "3 apples" gives nothing.
std::optional<MetadataValue> ReadTypedValue(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty() || !MayStartValue(text[0]))
        return std::nullopt;
    if (IsFourDigitYear(text))
        return Year(text);
    if (text.size() > 4 && IsFourDigitYear(text.left(4)) && (text[4] == u'-' || text[4] == u':'))
        return ReadDate(text);

    Cursor c(text);
    bool fraction = false;
    const std::optional<double> number = c.numberOrFraction(&fraction);
    if (!number)
        return std::nullopt;
    c.skipSpaces();
    if (c.atEnd())
        return Point(MetadataValue::Kind::Number, *number);
    if (!fraction) {
        if (const std::optional<double> factor = TypedSizeFactor(c.rest()))
            return Point(MetadataValue::Kind::Size, *number * *factor);
    }
    return std::nullopt;
}

} // namespace glim
