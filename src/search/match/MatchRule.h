// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

namespace glim {

class ValueComparison;

/// Why a regular expression was refused: the engine's reason and where in the phrase it noticed
/// it, counted in characters from the start (0 is before the first character). For a list of
/// conditions (`conditions`), where it went wrong, counted from 1.
struct PatternError {
    QString reason;
    qsizetype position = 0;
    bool conditions = false;
    /// For a list of conditions: what to write instead, where that is known.
    QString hint = {};

    bool operator==(const PatternError&) const = default;
};

/// "The regular expression is not valid: REASON at position N.", or for a list of conditions
/// "Compare values: REASON at position N." ("...at position N: HINT." with a hint)
QString PatternErrorMessage(const PatternError& error);

/// What is said of the `values` (one or more) the pattern was too complex for.
QString PatternGaveUpMessage(int values);

/// What is said of the tag of a `has`, `no` or `not` condition that no line searched had.
QString UnmatchedTagMessage(const QString& tag);

/// How a phrase is compared with a value, decided once per search and then used for every value.
///
/// Plain phrases ignore case by full Unicode case folding ("straße" finds "STRASSE"). A regular
/// expression ignores case the way the engine does, one character for one character, so there
/// "ß" does not find "SS". Whole word asks, in both modes alike, that the characters just before
/// and after the match be no word characters `[\p{L}\p{N}\p{M}_]`: letters, digits and "_" in
/// every script, and combining marks, which belong to the letter they sit on.
///
/// A regular expression may make the engine give up (it bounds the work one value may cost, so
/// that a pattern with nested repeats cannot hang the search): such a value is neither a match
/// nor a miss, and the caller is told.
///
/// An empty phrase matches every value that is not empty, in every mode.
///
/// With `compareValues` the phrase is a list of conditions on values (ValueComparison), judged
/// over a whole file rather than value by value; case, whole word and regular expression do not
/// apply then.
class MatchRule {
public:
    struct Options {
        bool matchCase = false;
        bool wholeWord = false;
        bool regularExpression = false;
        bool compareValues = false;

        bool operator==(const Options&) const = default;
    };

    enum class Verdict { NoMatch, Match, GaveUp };

    /// A rule whose `error()` is set when the phrase is a regular expression that does not
    /// compile, or not a list of conditions; such a rule matches nothing.
    static MatchRule compile(const QString& phrase, Options options);

    const std::optional<PatternError>& error() const { return m_error; }
    bool isValid() const { return !m_error; }

    /// An empty value never matches, nor does any value for a comparison: see comparison().
    Verdict test(QStringView value) const;
    bool matches(QStringView value) const { return test(value) == Verdict::Match; }

    /// A text every matching value holds, for a quick look before the real test: already folded
    /// when case is ignored, so compare it with `ContainsFolded`. Empty for a regular expression
    /// and for an empty phrase, where no such text is known.
    const QString& literalHint() const { return m_needle; }

    /// The conditions to judge whole files by, for a valid rule that compares values.
    const ValueComparison* comparison() const { return m_comparison.get(); }
    /// The same, shared by every copy of this rule.
    const std::shared_ptr<const ValueComparison>& sharedComparison() const { return m_comparison; }

    const QString& phrase() const { return m_phrase; }
    Options options() const { return m_options; }

private:
    bool matchesPlain(QStringView value) const;
    bool matchesWholeWord(QStringView text) const;

    QString m_phrase;
    Options m_options;
    /// The phrase as searched for: folded when case is ignored.
    QString m_needle;
    QRegularExpression m_expression;
    std::shared_ptr<const ValueComparison> m_comparison;
    std::optional<PatternError> m_error;
};

} // namespace glim
