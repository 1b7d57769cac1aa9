// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace glim {

/// A shell-style pattern over the tag a line shows ("GPS*", "*Date*", "[IX]*Resolution"),
/// compared with the whole tag and ignoring case: `*` stands for any run of characters, `?` for
/// one character, `[...]` for one character of a set (ranges such as `a-z`; `!` or `^` first
/// negates; a `]` first is a member). Everything else, `/` and `\` included, is itself, and a `[`
/// that is never closed is an ordinary character. A set is also how to ask for a literal `*`, `?`
/// or `[`: `[*]`, `[?]`, `[[]`.
class TagPattern {
public:
    explicit TagPattern(QStringView glob);

    bool matches(QStringView tag) const;

private:
    struct Range {
        char32_t first;
        char32_t last;
    };
    struct Token {
        enum Kind { Literal, AnyOne, AnyRun, Set };
        explicit Token(Kind k, char32_t c = 0) : kind(k), character(c) {}

        Kind kind;
        char32_t character;
        bool negated = false;
        std::vector<Range> ranges;
    };

    static bool tokenMatches(const Token& token, char32_t c);
    bool matchesAsciiWord(QStringView tag) const;

    std::vector<Token> m_tokens;
    // Most patterns name one tag outright, in ASCII ("ISO", "Date/Time Original"): those are
    // compared without the token walk.
    bool m_asciiWord = false;
};

} // namespace glim
