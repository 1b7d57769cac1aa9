// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultTable.h"

namespace glim {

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

QString WithReplacementCharacters(const QString& text) {
    QString out = text;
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
