// SPDX-License-Identifier: GPL-3.0-or-later
#include "CsvExport.h"

#include "common/NativeText.h"
#include "results/ResultTable.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

namespace glim {

namespace {

enum Column { ColumnPath, ColumnTag, ColumnValue };

// Digits, an optional point and more digits (or a point and digits), an optional exponent:
// the whole of "-5", "+0.7" or "-1.5e-3", but not "-1/3".
bool isPlainNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i - start;
    };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (digits() > 0) {
        if (i < n && text[i] == u'.') {
            ++i;
            digits();
        }
    } else if (!(i < n && text[i] == u'.' && (++i, digits() > 0))) {
        return false;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

void AppendField(QByteArray& line, QStringView field) {
    // A spreadsheet takes a field that starts like a formula as one, and runs it: `=HYPERLINK(...)`
    // or `=cmd|...` from a photo's comment. The apostrophe makes it text; signed numbers stay
    // numbers.
    QString text;
    if (!field.isEmpty()) {
        const QChar first = field.front();
        const bool formulaLike = first == u'=' || first == u'@' || first == u'\t' || first == u'\r' ||
                                 ((first == u'+' || first == u'-') && !isPlainNumber(field));
        if (formulaLike)
            text += u'\'';
    }
    text += field;
    // The file is UTF-8 text: bytes of a name that were not UTF-8 are shown as U+FFFD, as the
    // workbook shows them.
    const QByteArray bytes = WithReplacementCharacters(text).toUtf8();
    const bool quoted =
        text.contains(u',') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quoted) {
        line += bytes;
        return;
    }
    line += '"';
    line += QByteArray(bytes).replace('"', "\"\"");
    line += '"';
}

// Rows are gathered into chunks so that a million of them are not a million writes.
template <typename LineOf> bool WriteTickedRows(const ResultTable& table, QIODevice& device, LineOf lineOf) {
    QByteArray chunk;
    for (int r = 0; r < table.rows(); ++r) {
        if (!table.isTicked(r))
            continue;
        chunk += lineOf(table.cell(r, ColumnPath), table.cell(r, ColumnTag), table.cell(r, ColumnValue));
        if (chunk.size() >= (1 << 19)) {
            if (device.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return device.write(chunk) == chunk.size();
}

} // namespace

QByteArray CsvHeader() {
    return CsvRecord(ExportHeaders[ColumnPath], ExportHeaders[ColumnTag], ExportHeaders[ColumnValue]);
}

QByteArray CsvRecord(QStringView path, QStringView tag, QStringView value) {
    return CsvFields({path, tag, value});
}

QByteArray CsvFields(std::initializer_list<QStringView> fields) {
    QByteArray line;
    bool first = true;
    for (const QStringView field : fields) {
        if (!std::exchange(first, false))
            line += ',';
        AppendField(line, field);
    }
    line += "\r\n";
    return line;
}

bool WriteCsv(const ResultTable& table, QIODevice& device) {
    const QByteArray header = CsvHeader();
    return device.write(header) == header.size() && WriteTickedRows(table, device, CsvRecord);
}

QByteArray JsonLine(QStringView path, QStringView tag, QStringView value) {
    const QJsonObject object{{QStringLiteral("path"), path.toString()},
                             {QStringLiteral("tag"), tag.toString()},
                             {QStringLiteral("value"), value.toString()}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

bool WriteJsonLines(const ResultTable& table, QIODevice& device) {
    return WriteTickedRows(table, device, JsonLine);
}

} // namespace glim
