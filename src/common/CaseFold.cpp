// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaseFold.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace glim {

QString FoldCase(QStringView text) {
    // Most metadata is ASCII: fold it without a round trip through ICU.
    bool ascii = true, upper = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        ascii = ascii && u < 0x80;
        upper = upper || (u >= u'A' && u <= u'Z');
    }
    if (ascii)
        return upper ? text.toString().toLower() : text.toString();

    // Folding can only make a text longer (at most three units for one), so one retry suffices.
    QString folded(text.size() + 8, Qt::Uninitialized);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = u_strFoldCase(reinterpret_cast<UChar*>(folded.data()), int32_t(folded.size()),
                                             reinterpret_cast<const UChar*>(text.data()),
                                             int32_t(text.size()), U_FOLD_CASE_DEFAULT, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            folded.resize(length);
            continue;
        }
        if (U_FAILURE(status))
            return text.toString().toCaseFolded();
        folded.resize(length);
        return folded;
    }
    return text.toString().toCaseFolded();
}

bool ContainsFolded(QStringView haystack, QStringView foldedNeedle) {
    // ASCII folds to ASCII one for one, so Qt's own comparison agrees and no copy is needed.
    bool ascii = true;
    for (QChar c : haystack) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return haystack.contains(foldedNeedle, Qt::CaseInsensitive);
    return FoldCase(haystack).contains(foldedNeedle, Qt::CaseSensitive);
}

} // namespace glim
