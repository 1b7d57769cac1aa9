// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/match/MatchRule.h"

#include "support/QtPrinters.h"
#include "support/Situation.h"

#include <gtest/gtest.h>

using namespace glim;

namespace {

using Options = MatchRule::Options;

// IgnoreCase leaves every option at its default, and the rows using it expect case to be ignored,
// so a default rule is a plain, case-insensitive search that may match part of a word.
constexpr Options IgnoreCase{};
constexpr Options MatchCase{.matchCase = true};
constexpr Options Word{.wholeWord = true};
constexpr Options WordMatchCase{.matchCase = true, .wholeWord = true};
constexpr Options Regex{.regularExpression = true};
constexpr Options RegexMatchCase{.matchCase = true, .regularExpression = true};
constexpr Options RegexWord{.wholeWord = true, .regularExpression = true};

// One case: situation labels it, phrase and options build the rule, and found says whether the
// rule must match value.
struct MatchCaseRow {
    const char* situation;
    QString phrase;
    Options options;
    QString value;
    bool found;
};

void PrintTo(const MatchCaseRow& row, std::ostream* os) {
    *os << row.situation;
}

class MatchRuleMatches : public ::testing::TestWithParam<MatchCaseRow> {};

// Without match case, phrase and value are compared after full case folding, so ß and SS meet;
// whole-word bounds are then judged on the folded text, which is why s is not a word in Straße and
// i is not one in İstanbul, whose folding leaves a combining mark after the i. With match case the
// unfolded text is judged instead.
TEST_P(MatchRuleMatches, FindsThePhraseOnlyWhereTheRuleAllows) {
    const MatchCaseRow& row = GetParam();
    // A row whose pattern fails to compile stops here with the formatted reason and position,
    // instead of showing up as a wrong match result.
    const MatchRule rule = MatchRule::compile(row.phrase, row.options);
    ASSERT_TRUE(rule.isValid()) << PatternErrorMessage(*rule.error()).toStdString();
    EXPECT_EQ(rule.matches(row.value), row.found);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plain, MatchRuleMatches, ::testing::Values(
    MatchCaseRow{"capitals and small letters are the same",   "canon",   IgnoreCase, "CANON EOS",        true},
    MatchCaseRow{"sharp s folds to double s",                 "straße",  IgnoreCase, "HAUPTSTRASSE 5",   true},
    MatchCaseRow{"match case tells capitals apart",           "canon",   MatchCase,  "Canon",            false},
    MatchCaseRow{"an empty value never matches",              "",        IgnoreCase, "",                 false},
    MatchCaseRow{"an empty phrase matches any value",         "",        Word,       "---",              true}),
    test::SituationName());

// A match counts as a whole word only when the character just before it and the one just after it
// are not word characters, whatever the phrase itself starts or ends with, so -200 fails in x-200
// because of the x. Letters and digits of any script, the underscore and combining marks are word
// characters, while punctuation and the apostrophe are not. A glued occurrence does not end the
// search: a later or overlapping occurrence that stands alone still matches.
INSTANTIATE_TEST_SUITE_P(WholeWord, MatchRuleMatches, ::testing::Values(
    MatchCaseRow{"the whole value",                           "200",     Word, "200",                      true},
    MatchCaseRow{"at the start of the value",                 "200",     Word, "200 ISO",                  true},
    MatchCaseRow{"at the end of the value",                   "200",     Word, "ISO 200",                  true},
    MatchCaseRow{"glued to letters of a lens name",           "200",     Word, "70-200mm f/2.8",           false},
    MatchCaseRow{"glued to more digits",                      "200",     Word, "2000",                     false},
    MatchCaseRow{"a later occurrence stands alone",           "200",     Word, "70-200mm, then 200",       true},
    MatchCaseRow{"overlapping occurrences are each tried",    "aa",      Word, "aaa aa",                   true},
    MatchCaseRow{"between brackets",                          "Canon",   Word, "(Canon)",                  true},
    MatchCaseRow{"before an apostrophe",                      "Canon",   Word, "Canon's",                  true},
    MatchCaseRow{"a phrase ending in punctuation",            "f/2.8",   Word, "lens f/2.8.",              true},
    MatchCaseRow{"a phrase starting in punctuation after a letter", "-200", Word, "x-200",                 false},
    MatchCaseRow{"underscore is a word character",            "EOS",     Word, "EOS_5D",                   false},
    MatchCaseRow{"an accented letter before",                 "rich",    Word, "Zürich",                   false},
    MatchCaseRow{"an accented letter after",                  "Mün",     Word, "München",                  false},
    MatchCaseRow{"Cyrillic word before a hyphen",             "москва",  Word, "МОСКВА-река",              true},
    MatchCaseRow{"Cyrillic word inside a longer one",         "москва",  Word, "Москвариум",               false},
    MatchCaseRow{"a digit of another script",                 "5",       Word, "\u0665" "5",               false},
    MatchCaseRow{"a letter beyond the basic plane before",    "x",       Word, "\U0001D400x",              false},
    MatchCaseRow{"a letter beyond the basic plane as the word", "\U0001D400", Word, "\U0001D400 b",         true},
    MatchCaseRow{"a combining accent after cuts no letter",   "cafe",    Word, "cafe\u0301 noir",          false},
    MatchCaseRow{"sharp s as a whole word ignoring case",     "STRASSE", Word, "Alte Straße 5",            true},
    MatchCaseRow{"sharp s inside a longer word",              "strasse", Word, "Hauptstraße",              false},
    MatchCaseRow{"half of a folded sharp s",                  "s",       Word, "Straße",                   false},
    MatchCaseRow{"a capital folding to a letter and a mark",  "i",       Word, "İstanbul",                 false},
    MatchCaseRow{"match case and whole word, same case",      "Canon",   WordMatchCase, "Canon EOS",       true},
    MatchCaseRow{"match case and whole word, other case",     "canon",   WordMatchCase, "Canon EOS",       false},
    MatchCaseRow{"match case judges the unfolded text",       "Straße",  WordMatchCase, "Straßen, Straße", true}),
    test::SituationName());

// Ignoring case here folds one character to one, so ß never meets SS, and \w covers letters of
// every script. Whole word applies to the pattern as a whole, so every branch of an alternation
// must stand alone, and it still holds when the pattern ends inside an open \Q quotation or an
// (?x) comment, or starts with a (*UCP) verb. An empty value never matches, even with .*, and a
// lone surrogate in a value does not keep the rest from being searched.
INSTANTIATE_TEST_SUITE_P(RegularExpression, MatchRuleMatches, ::testing::Values(
    MatchCaseRow{"ignoring case",                             "^can.n$",   Regex,          "CANON",        true},
    MatchCaseRow{"with match case",                           "^can.n$",   RegexMatchCase, "CANON",        false},
    MatchCaseRow{"with match case, same case",                "^Can.n$",   RegexMatchCase, "Canon",        true},
    MatchCaseRow{"ignoring case beyond ASCII",                "zürich",    Regex,          "ZÜRICH",       true},
    MatchCaseRow{"one character for one, so no sharp s fold", "straße",    Regex,          "STRASSE",      false},
    MatchCaseRow{"word characters of every script",           "^\\w+$",    Regex,          "Zürich",       true},
    MatchCaseRow{"an empty value never matches",              ".*",        Regex,          "",             false},
    MatchCaseRow{"whole word keeps a lens name out",          "20\\d",     RegexWord,      "70-200mm",     false},
    MatchCaseRow{"whole word finds a number alone",           "20\\d",     RegexWord,      "ISO 200",      true},
    MatchCaseRow{"whole word around an alternation",          "70|200",    RegexWord,      "2000 and 700", false},
    MatchCaseRow{"whole word with an open quotation",         "\\Qa.b",    RegexWord,      "x a.b y",      true},
    MatchCaseRow{"whole word with an open quotation, glued",  "\\Qa.b",    RegexWord,      "a.bc",         false},
    MatchCaseRow{"whole word with a trailing comment",        "(?x) 200 # focal", RegexWord, "ISO 200",    true},
    MatchCaseRow{"whole word with a trailing comment, glued", "(?x) 200 # focal", RegexWord, "ISO 2000",   false},
    MatchCaseRow{"whole word after a leading verb",           "(*UCP)200", RegexWord,      "ISO 200",      true},
    MatchCaseRow{"whole word starting in punctuation",        "-5",        RegexWord,      "EV -5 step",   true},
    MatchCaseRow{"whole word starting in punctuation, glued", "-5",        RegexWord,      "EV-5 step",    false},
    MatchCaseRow{"whole word glued to a letter before a dot", "\\.jpg",    RegexWord,      "photo.jpg",    false},
    MatchCaseRow{"whole word after a blank before a dot",     "\\.jpg",    RegexWord,      "name .jpg",    true},
    MatchCaseRow{"whole word before a combining mark",        "nai",       RegexWord,      "nai\u0308ve",  false},
    MatchCaseRow{"whole word after a combining mark",         "ve",        RegexWord,      "nai\u0308ve x", false},
    MatchCaseRow{"a value with an undecodable character",     "caf.e",     Regex,          QStringLiteral("caf") + QChar(0xDC80) + QStringLiteral("e"), true}),
    test::SituationName());
// clang-format on

struct InvalidRow {
    // position is where the error lies, counted in characters of the phrase as typed, so a
    // character beyond the basic plane counts once and nothing added for whole word is counted; an
    // error the added text would hide, such as a stray closing parenthesis, is still reported.
    const char* situation;
    QString phrase;
    Options options;
    qsizetype position;
};

void PrintTo(const InvalidRow& row, std::ostream* os) {
    *os << row.situation;
}

class MatchRuleRefuses : public ::testing::TestWithParam<InvalidRow> {};

TEST_P(MatchRuleRefuses, SaysWhereThePatternGoesWrong) {
    const InvalidRow& row = GetParam();
    const MatchRule rule = MatchRule::compile(row.phrase, row.options);
    ASSERT_FALSE(rule.isValid());
    EXPECT_FALSE(rule.error()->reason.isEmpty());
    EXPECT_EQ(rule.error()->position, row.position);
    // A rule that failed to compile matches nothing, not even its own phrase.
    EXPECT_FALSE(rule.matches(row.phrase));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MatchRuleRefuses, ::testing::Values(
    InvalidRow{"an unclosed group",                          "(abc",          Regex,     4},
    InvalidRow{"an unmatched closing parenthesis",           "a)b",           Regex,     1},
    InvalidRow{"counted in the phrase, not the word wrapper", "a)b",          RegexWord, 1},
    InvalidRow{"a group the wrapper would have closed",      "a)(?:b",        RegexWord, 1},
    InvalidRow{"counted in characters, not UTF-16 units",    "\U0001D400)",   Regex,     1},
    InvalidRow{"a quantifier with nothing before it",        "*200",          RegexMatchCase, 0}),
    test::SituationName());
// clang-format on

TEST(MatchRule, TheMessageNamesReasonAndPosition) {
    const MatchRule rule = MatchRule::compile(QStringLiteral("(abc"), Regex);
    ASSERT_FALSE(rule.isValid());
    // The message wraps the reason the engine gave and the position; the second check pins the
    // wording with a fixed reason.
    EXPECT_EQ(
        PatternErrorMessage(*rule.error()),
        QStringLiteral("The regular expression is not valid: %1 at position 4.").arg(rule.error()->reason));
    EXPECT_EQ(
        PatternErrorMessage({QStringLiteral("missing closing parenthesis"), 4}),
        QStringLiteral("The regular expression is not valid: missing closing parenthesis at position 4."));
}

TEST(MatchRule, TheValuesGivenUpAreCountedInWords) {
    // The count is written in digits and chooses the singular or plural wording.
    EXPECT_EQ(PatternGaveUpMessage(1), "The pattern was too complex for 1 value; it was not searched.");
    EXPECT_EQ(PatternGaveUpMessage(2), "The pattern was too complex for 2 values; they were not searched.");
}

TEST(MatchRule, AValueThePatternIsTooComplexForIsNeitherFoundNorMissed) {
    // Nested quantifiers make a run of 40 a's followed by c backtrack far too long, so test
    // reports GaveUp rather than NoMatch and matches folds that to false; a short value is judged
    // normally and gives Match or NoMatch.
    const MatchRule rule = MatchRule::compile(QStringLiteral("(a+)+b"), Regex);
    EXPECT_EQ(rule.test(QString(40, u'a') + QStringLiteral("c ab")), MatchRule::Verdict::GaveUp);
    EXPECT_FALSE(rule.matches(QString(40, u'a') + QStringLiteral("c ab")));
    EXPECT_EQ(rule.test(QStringLiteral("c ab")), MatchRule::Verdict::Match);
    EXPECT_EQ(rule.test(QStringLiteral("c a")), MatchRule::Verdict::NoMatch);
}

// literalHint is text every match must contain: without match case it is the folded phrase, so
// Straße gives strasse, with match case it is the phrase unchanged, and for a regular expression
// it is empty.
TEST(MatchRule, LiteralHintIsWhatEveryMatchHolds) {
    EXPECT_EQ(MatchRule::compile(QStringLiteral("Straße"), IgnoreCase).literalHint(),
              QStringLiteral("strasse"));
    EXPECT_EQ(MatchRule::compile(QStringLiteral("Straße"), WordMatchCase).literalHint(),
              QStringLiteral("Straße"));
    EXPECT_EQ(MatchRule::compile(QStringLiteral("Straße"), Regex).literalHint(), QString());
}

} // namespace
