// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultTable.h"

#include <QCoreApplication>

namespace glim {

// Any column number other than Image or Tag reads the value.
QStringView PlainResultTable::cell(int row, int column) const {
    const ResultRow& r = m_rows[size_t(row)];
    switch (ResultColumn(column)) {
    case ResultColumn::Image:
        return r.path;
    case ResultColumn::Tag:
        return r.tag;
    default:
        return r.value;
    }
}

// The strings are only marked for extraction here; translate looks them up at each call, in the
// language current then.
QString ShownHeader(int column) {
    // Translated where shown: the export keeps ExportHeaders' English.
    static const char* const headers[ResultColumnCount] = {
        //: The results list's column of the files' paths
        QT_TRANSLATE_NOOP("glim::ResultsList", "Image"),
        QT_TRANSLATE_NOOP("glim::ResultsList", "Metadata Tag"),
        QT_TRANSLATE_NOOP("glim::ResultsList", "Value"),
    };
    return QCoreApplication::translate("glim::ResultsList", headers[column]);
}

QString WithReplacementCharacters(const QString& text) {
    QString out = text;
    // A high surrogate followed by a low one is a valid pair and both are kept. Any other
    // surrogate is replaced, e.g. "a" U+D800 "b" becomes "a" U+FFFD "b".
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

} // namespace glim
