// SPDX-License-Identifier: GPL-3.0-or-later
#include "NativeText.h"

#include <algorithm>

namespace glim {

namespace {

// Length of the valid UTF-8 sequence starting at i, or 0 when the byte there starts none.
int validSequenceLength(const unsigned char* s, qsizetype i, qsizetype n) {
    const unsigned char c = s[i];
    if (c < 0x80)
        return 1;
    int len;
    char32_t min;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        len = 2, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > n)
        return 0;
    for (int k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// A low surrogate from U+DC80 to U+DCFF that is not the second half of a pair.
bool isEscapedByteAt(QStringView text, qsizetype i) {
    const char16_t u = text[i].unicode();
    return u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode()));
}

} // namespace

QString decodeBytes(const QByteArray& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    // Fast path: valid UTF-8 is the norm.
    qsizetype i = 0;
    while (i < n) {
        const int len = validSequenceLength(s, i, n);
        if (len == 0)
            break;
        i += len;
    }
    if (i == n)
        return QString::fromUtf8(bytes);

    QString out = QString::fromUtf8(bytes.constData(), i);
    while (i < n) {
        const int len = validSequenceLength(s, i, n);
        if (len == 0) {
            out.append(QChar(char16_t(0xDC00 + s[i])));
            ++i;
        } else {
            out.append(QString::fromUtf8(bytes.constData() + i, len));
            i += len;
        }
    }
    return out;
}

QByteArray encodeBytes(const QString& text) {
    // Most paths are ASCII: converted as Latin-1 they take their own size, where toUtf8() keeps
    // room for three bytes a character (a list of 100,000 paths would hold 20 MB it never uses).
    const char16_t* const chars = reinterpret_cast<const char16_t*>(text.constData());
    if (std::all_of(chars, chars + text.size(), [](char16_t u) { return u < 0x80; }))
        return text.toLatin1();
    if (!holdsEscapedBytes(text))
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size() * 3);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (isEscapedByteAt(text, i)) {
            out.append(QStringView(text).mid(start, i - start).toUtf8());
            out.append(char(u - 0xDC00));
            start = i + 1;
        }
    }
    out.append(QStringView(text).mid(start).toUtf8());
    return out;
}

bool holdsEscapedBytes(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapedByteAt(text, i))
            return true;
    }
    return false;
}

QString displayEscaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isEscapedByteAt(text, i))
            out += QStringLiteral("\\x%1").arg(int(text[i].unicode() - 0xDC00), 2, 16, QLatin1Char('0'));
        else
            out += text[i];
    }
    return out;
}

} // namespace glim
