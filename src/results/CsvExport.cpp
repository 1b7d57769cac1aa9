/*
 * Turns the ticked rows of a ResultTable into CSV or JSON Lines bytes on a QIODevice. CsvRecord
 * and JsonLine each format one row. WriteTickedRows walks the rows, gathers the formatted lines in
 * memory and writes them in large chunks, stopping at the first short write. Only CSV gets a
 * header line, taken from the untranslated ResultHeaders.
 */
#include "CsvExport.h"

#include "ResultTable.h"
#include "common/NativeText.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

namespace glim {

namespace {

// Mirrors ResultColumn's order, so these values index cells and ResultHeaders alike.
enum Column { ColumnPath, ColumnTag, ColumnValue };

void AppendField(QByteArray& line, QStringView field) {
    // A field without any of these four characters goes out bare; one with any of them is quoted,
    // e.g. a"b becomes "a""b".
    const bool quoted =
        field.contains(u',') || field.contains(u'"') || field.contains(u'\r') || field.contains(u'\n');
    if (!quoted) {
        line += encodeBytes(field.toString());
        return;
    }
    line += '"';
    line += encodeBytes(field.toString()).replace('"', "\"\"");
    line += '"';
}

// Rows are gathered into chunks so that a million of them are not a million writes.
template <typename LineOf> bool WriteTickedRows(const ResultTable& table, QIODevice& device, LineOf lineOf) {
    QByteArray chunk;
    for (int r = 0; r < table.rows(); ++r) {
        if (!table.isTicked(r))
            continue;
        chunk += lineOf(table.cell(r, ColumnPath), table.cell(r, ColumnTag), table.cell(r, ColumnValue));
        // 1 << 19 is 524288 bytes: a chunk is flushed once it reaches that size.
        if (chunk.size() >= (1 << 19)) {
            if (device.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    // The remainder is written even when empty; writing zero bytes compares equal to the empty
    // size.
    return device.write(chunk) == chunk.size();
}

} // namespace

QByteArray CsvHeader() {
    return CsvRecord(ResultHeaders[ColumnPath], ResultHeaders[ColumnTag], ResultHeaders[ColumnValue]);
}

QByteArray CsvRecord(QStringView path, QStringView tag, QStringView value) {
    QByteArray line;
    AppendField(line, path);
    line += ',';
    AppendField(line, tag);
    line += ',';
    AppendField(line, value);
    line += "\r\n";
    return line;
}

bool WriteCsv(const ResultTable& table, QIODevice& device) {
    const QByteArray header = CsvHeader();
    // Rows are only written once the whole header went out.
    return device.write(header) == header.size() && WriteTickedRows(table, device, CsvRecord);
}

QByteArray JsonLine(QStringView path, QStringView tag, QStringView value) {
    const QJsonObject object{{QStringLiteral("path"), path.toString()},
                             {QStringLiteral("tag"), tag.toString()},
                             {QStringLiteral("value"), value.toString()}};
    // QJsonDocument escapes quotes and line ends in values, so each object stays on one line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

bool WriteJsonLines(const ResultTable& table, QIODevice& device) {
    return WriteTickedRows(table, device, JsonLine);
}

} // namespace glim
