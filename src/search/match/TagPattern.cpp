// SPDX-License-Identifier: GPL-3.0-or-later
#include "TagPattern.h"

#include <QChar>
#include <algorithm>

namespace glim {

namespace {

// Tags are compared one character for one character, so that `?` still stands for exactly one
// character of what is shown; simple case folding keeps that count.
char32_t Folded(char32_t c) {
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    return QChar::toCaseFolded(c);
}

// The code point at `i` and where the next one starts; a lone surrogate stands for itself.
char32_t PointAt(QStringView text, qsizetype i, qsizetype& next) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        next = i + 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    next = i + 1;
    return char32_t(c.unicode());
}

std::u32string CodePoints(QStringView text) {
    std::u32string points;
    points.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points += QChar::surrogateToUcs4(c, text[i + 1]);
            ++i;
        } else {
            points += char32_t(c.unicode());
        }
    }
    return points;
}

} // namespace

TagPattern::TagPattern(QStringView glob) {
    const std::u32string pattern = CodePoints(glob);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char32_t c = pattern[i];
        if (c == U'*') {
            if (m_tokens.empty() || m_tokens.back().kind != Token::AnyRun)
                m_tokens.emplace_back(Token::AnyRun);
            continue;
        }
        if (c == U'?') {
            m_tokens.emplace_back(Token::AnyOne);
            continue;
        }
        if (c == U'[') {
            Token set(Token::Set);
            size_t j = i + 1;
            if (j < pattern.size() && (pattern[j] == U'!' || pattern[j] == U'^')) {
                set.negated = true;
                ++j;
            }
            const size_t membersStart = j;
            bool closed = false;
            for (; j < pattern.size(); ++j) {
                if (pattern[j] == U']' && j > membersStart) {
                    closed = true;
                    break;
                }
                // "a-z" is a range; a "-" first or last is a member.
                if (j + 2 < pattern.size() && pattern[j + 1] == U'-' && pattern[j + 2] != U']') {
                    set.ranges.push_back({pattern[j], pattern[j + 2]});
                    j += 2;
                } else {
                    set.ranges.push_back({pattern[j], pattern[j]});
                }
            }
            if (closed) {
                m_tokens.push_back(std::move(set));
                i = j;
                continue;
            }
        }
        m_tokens.emplace_back(Token::Literal, Folded(c));
    }
    m_asciiWord = std::all_of(m_tokens.begin(), m_tokens.end(),
                              [](const Token& t) { return t.kind == Token::Literal && t.character < 0x80; });
}

// Only a character of the BMP folds to ASCII (KELVIN SIGN to "k"), so a tag of another length
// in UTF-16 units is another tag.
bool TagPattern::matchesAsciiWord(QStringView tag) const {
    if (size_t(tag.size()) != m_tokens.size())
        return false;
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        if (Folded(tag[qsizetype(i)].unicode()) != m_tokens[i].character)
            return false;
    }
    return true;
}

bool TagPattern::tokenMatches(const Token& token, char32_t c) {
    switch (token.kind) {
    case Token::Literal:
        return token.character == Folded(c);
    case Token::AnyOne:
        return true;
    case Token::Set: {
        // A range is written in one case; the character may come in either.
        const char32_t variants[] = {c, QChar::toLower(c), QChar::toUpper(c), Folded(c)};
        bool member = false;
        for (const Range& range : token.ranges)
            for (char32_t v : variants)
                member = member || (range.first <= v && v <= range.last);
        return member != token.negated;
    }
    case Token::AnyRun:
        break;
    }
    return false;
}

// Every line of a comparison on a tag is matched against its pattern: the tag is walked where it
// lies, without a copy.
bool TagPattern::matches(QStringView tag) const {
    if (m_asciiWord)
        return matchesAsciiWord(tag);
    // Greedy with a single back-track point: on a mismatch, the last `*` takes one more
    // character. That suffices because a later `*` can take over anything an earlier one would.
    qsizetype t = 0;
    size_t p = 0;
    size_t starToken = size_t(-1);
    qsizetype starText = 0;
    while (t < tag.size()) {
        qsizetype next = 0;
        if (p < m_tokens.size() && m_tokens[p].kind == Token::AnyRun) {
            starToken = p++;
            starText = t;
        } else if (p < m_tokens.size() && tokenMatches(m_tokens[p], PointAt(tag, t, next))) {
            ++p;
            t = next;
        } else if (starToken != size_t(-1)) {
            p = starToken + 1;
            PointAt(tag, starText, next);
            starText = next;
            t = next;
        } else {
            return false;
        }
    }
    while (p < m_tokens.size() && m_tokens[p].kind == Token::AnyRun)
        ++p;
    return p == m_tokens.size();
}

} // namespace glim
