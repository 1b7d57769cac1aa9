// SPDX-License-Identifier: GPL-3.0-or-later
#include "MatchRule.h"

#include "ValueComparison.h"
#include "common/CaseFold.h"

#include <QCoreApplication>
#include <algorithm>

namespace glim {

namespace {

char32_t CodePointBefore(QStringView text, qsizetype position) {
    const QChar last = text[position - 1];
    if (last.isLowSurrogate() && position >= 2 && text[position - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[position - 2], last);
    return last.unicode();
}

char32_t CodePointAt(QStringView text, qsizetype position) {
    const QChar first = text[position];
    if (first.isHighSurrogate() && position + 1 < text.size() && text[position + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(first, text[position + 1]);
    return first.unicode();
}

// A combining mark belongs to the letter it sits on: a match ending just before one would cut
// that letter in two. Folding makes such marks too ("İ" folds to "i" and a combining dot above).
bool IsWordCharacter(char32_t c) {
    return c == U'_' || QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

bool StandsAlone(QStringView text, qsizetype start, qsizetype end) {
    return (start == 0 || !IsWordCharacter(CodePointBefore(text, start))) &&
           (end == text.size() || !IsWordCharacter(CodePointAt(text, end)));
}

// Verbs such as (*UCP) are only allowed at the very start of a pattern, so they stay outside
// the group that whole word puts around the rest.
qsizetype LeadingVerbsLength(const QString& pattern) {
    static const QRegularExpression verbs(QStringLiteral("^(?:\\(\\*[A-Z_]+(?:=\\d+)?\\))*"));
    return verbs.match(pattern).capturedLength();
}

qsizetype CharactersIn(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()))
            ++count;
    return count;
}

bool HoldsLoneSurrogate(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

// The engine refuses to look into text that is not valid UTF-16; a stray half of a pair
// stands for a character that could not be decoded, so it is searched as one.
QString WithoutLoneSurrogates(QStringView text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean += c;
            clean += text[++i];
        } else {
            clean += c.isSurrogate() ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    return clean;
}

} // namespace

QString PatternGaveUpMessage(int values) {
    //: %n values whose matching took the regular expression engine too long.
    return QCoreApplication::translate("glim::MatchRule",
                                       "The pattern was too complex for %n value(s); they were not searched.",
                                       nullptr, values);
}

QString UnmatchedTagMessage(const QString& tag) {
    //: %1 is the tag pattern the user gave, such as Date*.
    return QCoreApplication::translate("glim::MatchRule", "No line's tag matched '%1'.").arg(tag);
}

QString PatternErrorMessage(const PatternError& error) {
    const QString position = QString::number(error.position);
    //: "Compare values" names the check box of that caption. %1 says what is wrong, %2 is a
    //: position in the phrase (counted from 1), %3 a hint at how to write it.
    if (error.conditions && !error.hint.isEmpty())
        return QCoreApplication::translate("glim::MatchRule", "Compare values: %1 at position %2: %3.")
            .arg(error.reason, position, error.hint);
    //: "Compare values" names the check box of that caption. %1 says what is wrong, %2 is a
    //: position in the phrase (counted from 1).
    if (error.conditions)
        return QCoreApplication::translate("glim::MatchRule", "Compare values: %1 at position %2.")
            .arg(error.reason, position);
    //: %1 is the regular expression engine's own message, %2 a position in the phrase.
    return QCoreApplication::translate("glim::MatchRule",
                                       "The regular expression is not valid: %1 at position %2.")
        .arg(error.reason, position);
}

MatchRule MatchRule::compile(const QString& phrase, Options options) {
    MatchRule rule;
    rule.m_phrase = phrase;
    rule.m_options = options;
    if (options.compareValues) {
        ParsedConditions parsed = ParseValueConditions(phrase);
        if (parsed.error)
            rule.m_error =
                PatternError{parsed.error->reason, parsed.error->position, true, parsed.error->hint};
        else
            rule.m_comparison = std::make_shared<const ValueComparison>(std::move(parsed.groups));
        return rule;
    }
    if (!options.regularExpression) {
        rule.m_needle = options.matchCase ? phrase : FoldCase(phrase);
        return rule;
    }

    QRegularExpression::PatternOptions patternOptions = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase)
        patternOptions |= QRegularExpression::CaseInsensitiveOption;
    // The phrase is checked on its own first, so that a reason and position refer to what the
    // user typed and not to the word boundaries added around it.
    QRegularExpression expression(phrase, patternOptions);
    if (!expression.isValid()) {
        const qsizetype offset = std::clamp<qsizetype>(expression.patternErrorOffset(), 0, phrase.size());
        rule.m_error = PatternError{expression.errorString(), CharactersIn(QStringView(phrase).left(offset))};
        return rule;
    }
    if (options.wholeWord && !phrase.isEmpty()) {
        // The same word characters as a plain phrase's whole word, so that both mean "no word
        // character touches it": "\b" would ask for a word character inside the match (missing
        // "-5" in "EV -5"), accept one outside it (".jpg" in "photo.jpg"), and cut a letter from
        // its combining mark.
        static const QString word = QStringLiteral("[\\p{L}\\p{N}\\p{M}_]");
        const qsizetype verbs = LeadingVerbsLength(phrase);
        const QString head =
            phrase.left(verbs) + QStringLiteral("(?<!") + word + QStringLiteral(")(?:") + phrase.mid(verbs);
        const QString tail = QStringLiteral(")(?!") + word + u')';
        // "\E" closes a quotation (\Q...) left open at the end and is ignored otherwise. A pattern
        // in extended mode may end in a # comment, which would swallow the closing parenthesis;
        // there a line break ends the comment and is itself ignored.
        QRegularExpression wrapped(head + QStringLiteral("\\E") + tail, patternOptions);
        if (!wrapped.isValid())
            wrapped = QRegularExpression(head + u'\n' + tail, patternOptions);
        if (!wrapped.isValid()) {
            rule.m_error = PatternError{wrapped.errorString(), CharactersIn(phrase)};
            return rule;
        }
        expression = wrapped;
    }
    rule.m_expression = expression;
    return rule;
}

MatchRule::Verdict MatchRule::test(QStringView value) const {
    if (value.isEmpty() || m_error || m_comparison)
        return Verdict::NoMatch;
    if (m_phrase.isEmpty())
        return Verdict::Match;
    if (m_options.regularExpression) {
        const QRegularExpressionMatch match = HoldsLoneSurrogate(value)
                                                  ? m_expression.match(WithoutLoneSurrogates(value))
                                                  : m_expression.match(value);
        // The engine reports running into its backtracking limit only as a match that is not
        // valid: the value was not searched, which is not the same as "not found".
        if (!match.isValid())
            return Verdict::GaveUp;
        return match.hasMatch() ? Verdict::Match : Verdict::NoMatch;
    }
    return matchesPlain(value) ? Verdict::Match : Verdict::NoMatch;
}

bool MatchRule::matchesPlain(QStringView value) const {
    if (m_options.matchCase)
        return m_options.wholeWord ? matchesWholeWord(value) : value.contains(m_needle, Qt::CaseSensitive);
    // Folding changes lengths ("ß" becomes "ss"), so positions in the folded text do not map back
    // onto the value. The boundaries are judged in the folded text instead: folding turns letters
    // into letters (or a letter and its combining marks) and leaves everything else alone, so a
    // boundary lies in the same place in both texts.
    const QString folded = FoldCase(value);
    return m_options.wholeWord ? matchesWholeWord(folded) : folded.contains(m_needle, Qt::CaseSensitive);
}

bool MatchRule::matchesWholeWord(QStringView text) const {
    // Every occurrence counts, overlapping ones too: "200" in "70-200mm, 200" is found at its
    // second place.
    for (qsizetype from = 0;;) {
        const qsizetype at = text.indexOf(m_needle, from, Qt::CaseSensitive);
        if (at < 0)
            return false;
        if (StandsAlone(text, at, at + m_needle.size()))
            return true;
        from = at + 1;
    }
}

} // namespace glim
