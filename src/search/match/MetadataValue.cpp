// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataValue.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace glim {

namespace {

constexpr double SecondsPerDay = 86400;
// The most significant digits a number may have; 10^18 still fits a qint64, and the product of
// two such numbers an __int128.
constexpr int MostDigits = 18;
// How far from 1 a number may be in powers of ten, so that every number is also a finite double.
constexpr int MostOrder = 300;

// Days from 1970-01-01 in the proleptic Gregorian calendar, for any year ExifTool may print.
qint64 DaysFromCivil(qint64 year, int month, int day) {
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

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

double PowerOfTen(int exponent) {
    static const double table[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exponent >= 0 && exponent <= 22)
        return table[exponent];
    return std::pow(10.0, double(exponent));
}

double Approximately(const ExactNumber& n) {
    double value = double(n.digits);
    if (n.exponent < 0 && n.exponent >= -22)
        value /= PowerOfTen(-n.exponent);
    else
        value *= PowerOfTen(n.exponent);
    return n.divisor == 1 ? value : value / double(n.divisor);
}

enum class Reading { None, Read, OutOfRange };

struct Decimal {
    Reading reading = Reading::None;
    ExactNumber exact;
    double approximately = 0;
    qsizetype end = 0;
};

// Where the parts of a decimal number lie in its text.
struct DecimalText {
    bool negative = false;
    qsizetype wholeFrom = 0;
    qsizetype wholeDigits = 0;
    qsizetype fractionFrom = 0;
    qsizetype fractionDigits = 0;
    qint64 exponent = 0;
    bool exponentTooLong = false;
    qsizetype end = 0;

    // The k-th digit, the point left out.
    int digitAt(QStringView text, qsizetype k) const {
        return text[k < wholeDigits ? wholeFrom + k : fractionFrom + (k - wholeDigits)].unicode() - u'0';
    }
};

// An "e" only starts an exponent when digits follow; otherwise it belongs to a unit.
void ReadExponent(QStringView text, DecimalText& d) {
    const qsizetype size = text.size();
    if (d.end >= size || (text[d.end] != u'e' && text[d.end] != u'E'))
        return;
    qsizetype e = d.end + 1;
    bool negative = false;
    if (e < size && (text[e] == u'+' || text[e] == u'-'))
        negative = text[e++] == u'-';
    if (e >= size || !IsDigit(text[e]))
        return;
    for (; e < size && IsDigit(text[e]); ++e) {
        d.exponent = d.exponent * 10 + (text[e].unicode() - u'0');
        d.exponentTooLong = d.exponentTooLong || d.exponent > 100000;
        d.exponent = std::min<qint64>(d.exponent, 1000000);
    }
    if (negative)
        d.exponent = -d.exponent;
    d.end = e;
}

// The sign, the digits around the point and the exponent at `at`; nothing without a digit.
std::optional<DecimalText> ScanDecimal(QStringView text, qsizetype at, bool signAllowed) {
    const qsizetype size = text.size();
    DecimalText d;
    qsizetype i = at;
    if (signAllowed && i < size && (text[i] == u'+' || text[i] == u'-'))
        d.negative = text[i++] == u'-';
    d.wholeFrom = i;
    while (i < size && IsDigit(text[i]))
        ++i;
    d.wholeDigits = i - d.wholeFrom;
    d.fractionFrom = i;
    if (i + 1 < size && text[i] == u'.' && IsDigit(text[i + 1])) {
        d.fractionFrom = ++i;
        while (i < size && IsDigit(text[i]))
            ++i;
        d.fractionDigits = i - d.fractionFrom;
    }
    if (d.wholeDigits + d.fractionDigits == 0)
        return std::nullopt;
    d.end = i;
    ReadExponent(text, d);
    return d;
}

// The number the digits stand for, exactly: leading and trailing zeros are no significant digits.
Decimal ValueOf(QStringView text, const DecimalText& t) {
    Decimal d;
    d.end = t.end;
    d.reading = Reading::Read;
    const qsizetype count = t.wholeDigits + t.fractionDigits;
    qsizetype first = 0;
    while (first < count && t.digitAt(text, first) == 0)
        ++first;
    if (first == count)
        return d; // zero, whatever its exponent
    qsizetype last = count - 1;
    while (t.digitAt(text, last) == 0)
        --last;
    const qsizetype significant = last - first + 1;
    const qint64 scale = t.exponent - t.fractionDigits + (count - 1 - last);
    const qint64 order = scale + significant - 1;
    if (t.exponentTooLong || significant > MostDigits || order > MostOrder || order < -MostOrder) {
        d.reading = Reading::OutOfRange;
        return d;
    }
    qint64 digits = 0;
    for (qsizetype k = first; k <= last; ++k)
        digits = digits * 10 + t.digitAt(text, k);
    d.exact = {t.negative ? -digits : digits, int(scale), 1};
    d.approximately = Approximately(d.exact);
    return d;
}

// A decimal number with an optional sign and exponent at `at`: "-1.5", ".5", "2e-3", "007".
Decimal ReadDecimal(QStringView text, qsizetype at, bool signAllowed) {
    const std::optional<DecimalText> scanned = ScanDecimal(text, at, signAllowed);
    return scanned ? ValueOf(text, *scanned) : Decimal{};
}

// A number, or a fraction of two ("1/864", "+2/3"); `fraction` says which it was.
Decimal ReadNumberOrFraction(QStringView text, qsizetype at, bool* fraction) {
    Decimal numerator = ReadDecimal(text, at, true);
    *fraction = false;
    if (numerator.reading == Reading::None)
        return numerator;
    const qsizetype slash = numerator.end;
    if (slash + 1 < text.size() && text[slash] == u'/' &&
        (IsDigit(text[slash + 1]) ||
         (text[slash + 1] == u'.' && slash + 2 < text.size() && IsDigit(text[slash + 2])))) {
        const Decimal denominator = ReadDecimal(text, slash + 1, false);
        *fraction = true;
        if (numerator.reading == Reading::OutOfRange || denominator.reading == Reading::OutOfRange) {
            numerator.reading = Reading::OutOfRange;
            return numerator;
        }
        // "1/0" names no quantity.
        if (denominator.exact.digits == 0)
            return {};
        numerator.exact = {numerator.exact.digits, numerator.exact.exponent - denominator.exact.exponent,
                           quint64(denominator.exact.digits)};
        numerator.approximately = Approximately(numerator.exact);
        numerator.end = denominator.end;
    }
    return numerator;
}

// Reads a text from left to right; every read either takes what it asks for or moves nothing.
class Cursor {
public:
    explicit Cursor(QStringView text) : m_text(text) {}

    bool atEnd() const { return m_at >= m_text.size(); }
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
    void skip(qsizetype count) { m_at = std::min(m_at + count, m_text.size()); }

    /// Exactly `count` digits.
    std::optional<int> digits(int count) {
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

    /// A decimal number within range, as a double: for the parts of a coordinate.
    std::optional<double> number(bool signAllowed) {
        const Decimal d = ReadDecimal(m_text, m_at, signAllowed);
        if (d.reading != Reading::Read)
            return std::nullopt;
        m_at = d.end;
        return d.approximately;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

MetadataValue Period(double low, double high) {
    MetadataValue v;
    v.kind = MetadataValue::Kind::Date;
    v.low = low;
    v.high = high;
    return v;
}

MetadataValue Coordinate(double value) {
    MetadataValue v;
    v.kind = MetadataValue::Kind::Coordinate;
    v.low = v.high = value;
    return v;
}

MetadataValue Exact(MetadataValue::Kind kind, const ExactNumber& exact) {
    MetadataValue v;
    v.kind = kind;
    v.isExact = true;
    v.exact = exact;
    v.low = v.high = Approximately(exact);
    return v;
}

// "YYYY-MM", "YYYY-MM-DD", then " HH:MM", ":SS" and a fraction, "-" or ":" between the parts of
// the day, and a zone that is read and left out. Nothing unless the date is the whole text.
std::optional<MetadataValue> ReadDate(QStringView text) {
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
                length = std::pow(10.0, -double(fraction.size() - 1));
            }
        }
    }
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
    c.skipSpaces();
    if (!c.atEnd())
        return std::nullopt;
    return Period(low, low + length);
}

bool IsFourDigitYear(QStringView text) {
    return text.size() == 4 && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2]) && IsDigit(text[3]);
}

MetadataValue Year(QStringView text) {
    MetadataValue value = Exact(MetadataValue::Kind::Number, ReadDecimal(text, 0, false).exact);
    value.year = true;
    return value;
}

// `47 deg 22' 37.20" N`, with the minutes and seconds optional and the letter too, at the start
// of the text; `end` is set to where it ends.
std::optional<double> ReadCoordinate(QStringView text, qsizetype* end) {
    Cursor c(text);
    const std::optional<double> degrees = c.number(true);
    c.skipSpaces();
    if (!degrees || !c.rest().startsWith(u"deg"))
        return std::nullopt;
    c.skip(3);
    double magnitude = std::abs(*degrees);
    c.skipSpaces();
    if (const std::optional<double> minutes = c.number(false)) {
        if (!c.take(u'\''))
            return std::nullopt;
        magnitude += *minutes / 60;
        c.skipSpaces();
        if (const std::optional<double> seconds = c.number(false)) {
            if (!c.take(u'"'))
                return std::nullopt;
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
    *end = c.position();
    return negative ? -magnitude : magnitude;
}

// The units ExifTool 12.57 prints a file size in, as a power of ten.
std::optional<int> PrintedSizeScale(QStringView unit) {
    if (unit.size() != 2 && unit.size() != 5)
        return std::nullopt;
    if (unit == u"bytes")
        return 0;
    if (unit == u"kB")
        return 3;
    if (unit == u"MB")
        return 6;
    if (unit == u"GB")
        return 9;
    if (unit == u"TB")
        return 12;
    return std::nullopt;
}

// What a person may type: any case, and the singular.
std::optional<int> TypedSizeScale(QStringView unit) {
    static const struct {
        const char16_t* name;
        int scale;
    } units[] = {{u"b", 0}, {u"byte", 0}, {u"bytes", 0}, {u"kb", 3}, {u"mb", 6}, {u"gb", 9}, {u"tb", 12}};
    for (const auto& u : units) {
        if (unit.compare(QStringView(u.name), Qt::CaseInsensitive) == 0)
            return u.scale;
    }
    return std::nullopt;
}

// Checked against the modules of ExifTool 12.57: the words its print conversions put after a
// number, with "cm", "km" and "dpi", which a person expects to be able to name too.
constexpr QStringView KnownUnits[] = {
    u"mm",      u"cm", u"m",   u"km", u"um",  u"micrometers", u"deg", u"s",     u"ms", u"Second",
    u"Seconds", u"EV", u"dpi", u"%",  u"C",   u"F",           u"K",   u"V",     u"A",  u"Ah",
    u"J",       u"Hz", u"fps", u"dB", u"dBm", u"kPa",         u"m/s", u"kbit/s"};

unsigned char UnitOf(QStringView word) {
    if (word.isEmpty())
        return MetadataValue::NoUnit;
    for (size_t i = 0; i < std::size(KnownUnits); ++i) {
        const QStringView unit = KnownUnits[i];
        if (unit.size() == word.size() && unit[0] == word[0] && unit == word)
            return static_cast<unsigned char>(i + 1);
    }
    return MetadataValue::OtherWord;
}

bool EndsPrintedWord(QChar c) {
    return c.isSpace() || c == u',' || c == u';' || c == u'(' || c == u')';
}

// The first word of `rest` (blanks before it skipped): where it begins and how long it is. In a
// printed value punctuation ends it too ("35.0 mm (35 mm equivalent...)", "12 m, 3 m").
std::pair<qsizetype, qsizetype> FirstWord(QStringView rest, bool printed) {
    qsizetype from = 0;
    while (from < rest.size() && rest[from].isSpace())
        ++from;
    qsizetype to = from;
    while (to < rest.size() && !(printed ? EndsPrintedWord(rest[to]) : rest[to].isSpace()))
        ++to;
    return {from, to - from};
}

bool MayStartValue(QChar c) {
    return IsDigit(c) || c == u'+' || c == u'-' || c == u'.';
}

// A typed value, or why text shaped like one is none.
struct Typed {
    std::optional<MetadataValue> value = {};
    std::optional<TypedValueProblem> problem = {};
};

Typed Problem(const QString& reason, qsizetype at) {
    return {std::nullopt, TypedValueProblem{reason, at}};
}

Typed ReadTyped(QStringView whole) {
    qsizetype from = 0;
    while (from < whole.size() && whole[from].isSpace())
        ++from;
    qsizetype to = whole.size();
    while (to > from && whole[to - 1].isSpace())
        --to;
    const QStringView text = whole.mid(from, to - from);
    if (text.isEmpty() || !MayStartValue(text[0]))
        return {};
    if (IsFourDigitYear(text))
        return {Year(text)};
    if (text.size() > 4 && IsFourDigitYear(text.left(4)) && (text[4] == u'-' || text[4] == u':')) {
        if (std::optional<MetadataValue> date = ReadDate(text))
            return {date};
        const qsizetype blank = text.lastIndexOf(u' ');
        if (blank > 0 && ReadDate(text.left(blank).trimmed()))
            return Problem(QCoreApplication::translate("glim::CompareLanguage", "a date takes no unit"),
                           from + blank + 1);
        return Problem(QCoreApplication::translate("glim::CompareLanguage", "the date is not valid"), from);
    }

    bool fraction = false;
    const Decimal number = ReadNumberOrFraction(text, 0, &fraction);
    if (number.reading == Reading::None)
        return {};
    if (number.reading == Reading::OutOfRange)
        return Problem(
            QCoreApplication::translate("glim::CompareLanguage",
                                        "the number is out of range (at most %1 significant digits)")
                .arg(MostDigits),
            from);
    const QStringView rest = text.mid(number.end);
    const auto [wordAt, wordLength] = FirstWord(rest, false);
    if (wordLength == 0)
        return {Exact(MetadataValue::Kind::Number, number.exact)};
    const QStringView word = rest.mid(wordAt, wordLength);
    const qsizetype unitAt = from + number.end + wordAt;
    const QStringView tail = rest.mid(wordAt + wordLength).trimmed();
    if (const std::optional<int> scale = TypedSizeScale(word)) {
        if (fraction)
            return Problem(QCoreApplication::translate("glim::CompareLanguage", "a fraction takes no unit"),
                           unitAt);
        if (!tail.isEmpty())
            return Problem(QCoreApplication::translate("glim::CompareLanguage", "a size takes no unit"),
                           from + number.end + (rest.size() - tail.size()));
        ExactNumber exact = number.exact;
        exact.exponent += *scale;
        return {Exact(MetadataValue::Kind::Size, exact)};
    }
    // A number followed by more than one word is no value: the tag may go on after a number.
    if (!tail.isEmpty())
        return {};
    const unsigned char unit = UnitOf(word);
    if (unit == MetadataValue::OtherWord)
        //: %1 is the word the user typed; %2 lists the units, which stay as they are.
        return Problem(
            QCoreApplication::translate("glim::CompareLanguage", "unknown unit '%1' (the units are %2)")
                .arg(word.toString(), KnownUnitsText()),
            unitAt);
    if (fraction)
        return Problem(QCoreApplication::translate("glim::CompareLanguage", "a fraction takes no unit"),
                       unitAt);
    MetadataValue value = Exact(MetadataValue::Kind::Number, number.exact);
    value.unit = unit;
    return {value};
}

} // namespace

int CompareExact(const ExactNumber& a, const ExactNumber& b) {
    const int signA = (a.digits > 0) - (a.digits < 0);
    const int signB = (b.digits > 0) - (b.digits < 0);
    if (signA != signB || signA == 0)
        return signA < signB ? -1 : (signA > signB ? 1 : 0);
    // |a| against |b|: |a.digits| × b.divisor × 10^(a.exponent - b.exponent) against
    // |b.digits| × a.divisor. Each product is below 10^36; only the smaller one is scaled up, and
    // only while it is not already the larger, so it stays below 10^37.
    __extension__ using Wide = unsigned __int128;
    Wide x = Wide(quint64(a.digits < 0 ? -a.digits : a.digits)) * b.divisor;
    Wide y = Wide(quint64(b.digits < 0 ? -b.digits : b.digits)) * a.divisor;
    int shift = a.exponent - b.exponent;
    for (; shift > 0 && x <= y; --shift)
        x *= 10;
    for (; shift < 0 && y <= x; ++shift)
        y *= 10;
    const int magnitude = x < y ? -1 : (x > y ? 1 : 0);
    return signA * magnitude;
}

QString KnownUnitsText() {
    QString text;
    for (const QStringView unit : KnownUnits) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += unit;
    }
    return text;
}

MetadataValue YearPeriod(double year) {
    const qint64 y = qint64(year);
    return Period(double(DaysFromCivil(y, 1, 1)) * SecondsPerDay,
                  double(DaysFromCivil(y + 1, 1, 1)) * SecondsPerDay);
}

bool MayBeValue(QStringView text) {
    // Asked of every value a comparison meets: the common case, a value that starts at once, is
    // decided without looking any further.
    for (const QChar c : text) {
        if (c == u' ' || (c.unicode() >= 0x80 && c.isSpace()) || (c >= u'\t' && c <= u'\r'))
            continue;
        return MayStartValue(c);
    }
    return false;
}

MetadataValue ReadMetadataValue(QStringView text) {
    // Most values are words: they are turned away at their first character.
    if (!MayBeValue(text))
        return {};
    text = text.trimmed();
    if (text.size() >= 4 && IsDigit(text[0])) {
        if (IsFourDigitYear(text))
            return Year(text);
        if (const std::optional<MetadataValue> date = ReadDate(text))
            return *date;
    }

    bool fraction = false;
    const Decimal number = ReadNumberOrFraction(text, 0, &fraction);
    if (number.reading != Reading::Read)
        return {};
    const QStringView rest = text.mid(number.end);
    if (rest.size() >= 2 && rest[0] == u':' && IsDigit(rest[1]))
        return {};
    const auto [wordAt, wordLength] = FirstWord(rest, true);
    const QStringView word = rest.mid(wordAt, wordLength);
    if (!fraction && word.size() == 3 && word[0] == u'd' && word[1] == u'e' && word[2] == u'g') {
        // Only the whole form of a coordinate is one; two of them, as in a position, are nothing
        // comparable; anything else after "deg" is said about a number of degrees.
        qsizetype end = 0;
        if (const std::optional<double> degrees = ReadCoordinate(text, &end)) {
            if (end == text.size()) {
                MetadataValue v = Coordinate(*degrees);
                v.unit = UnitOf(word);
                return v;
            }
            if (text[end] == u',') {
                qsizetype second = 0;
                const QStringView after = text.mid(end + 1).trimmed();
                if (ReadCoordinate(after, &second) && second == after.size())
                    return {};
            }
        }
    }
    if (!fraction && !word.isEmpty()) {
        if (const std::optional<int> scale = PrintedSizeScale(rest.trimmed())) {
            ExactNumber exact = number.exact;
            exact.exponent += *scale;
            return Exact(MetadataValue::Kind::Size, exact);
        }
    }
    ExactNumber exact = number.exact;
    static constexpr QStringView BelowSeaLevel = u"Below Sea Level";
    if (rest.endsWith(BelowSeaLevel))
        exact.digits = -exact.digits;
    MetadataValue v = Exact(MetadataValue::Kind::Number, exact);
    v.unit = UnitOf(word);
    return v;
}

std::optional<MetadataValue> ReadTypedValue(QStringView text) {
    return ReadTyped(text).value;
}

std::optional<TypedValueProblem> TypedValueProblemOf(QStringView text) {
    return ReadTyped(text).problem;
}

} // namespace glim
