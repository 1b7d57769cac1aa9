// SPDX-License-Identifier: GPL-3.0-or-later
#include "NaturalOrder.h"

#include <algorithm>

namespace glim {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The end of the run of digits that starts at `from`.
qsizetype digitsEnd(QStringView text, qsizetype from) {
    while (from < text.size() && isDigit(text[from]))
        ++from;
    return from;
}

qsizetype skipZeros(QStringView text, qsizetype from, qsizetype end) {
    while (from < end && text[from] == u'0')
        ++from;
    return from;
}

} // namespace

int NaturalCompare(QStringView a, QStringView b) {
    // The rows of one file share their path's text.
    if (a.data() == b.data() && a.size() == b.size())
        return 0;
    // Texts that are sorted together mostly start alike (the folder of the files): characters that
    // are the same compare equal however they are read, but a number running on past the common
    // start must be read whole.
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype same = 0;
    while (same < shorter && a[same] == b[same])
        ++same;
    while (same > 0 && isDigit(a[same - 1]))
        --same;
    qsizetype i = same;
    qsizetype j = same;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Numbers of any length: without their leading zeros, the longer one is the larger,
            // and two of one length compare digit by digit.
            const qsizetype endA = digitsEnd(a, i);
            const qsizetype endB = digitsEnd(b, j);
            const qsizetype startA = skipZeros(a, i, endA);
            const qsizetype startB = skipZeros(b, j, endB);
            if (endA - startA != endB - startB)
                return endA - startA < endB - startB ? -1 : 1;
            for (qsizetype k = 0; k < endA - startA; ++k) {
                if (a[startA + k] != b[startB + k])
                    return a[startA + k] < b[startB + k] ? -1 : 1;
            }
            i = endA;
            j = endB;
            continue;
        }
        const char16_t foldedA = a[i].toCaseFolded().unicode();
        const char16_t foldedB = b[j].toCaseFolded().unicode();
        if (foldedA != foldedB)
            return foldedA < foldedB ? -1 : 1;
        ++i;
        ++j;
    }
    const qsizetype restA = a.size() - i;
    const qsizetype restB = b.size() - j;
    return restA == restB ? 0 : restA < restB ? -1 : 1;
}

} // namespace glim
