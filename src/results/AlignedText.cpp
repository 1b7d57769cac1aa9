/*
 * Writes a result table as plain text whose columns line up. ColumnWidths finds each column's
 * longest cell, and the header too when asked; the two line builders pad every cell to that width
 * through AppendPaddedCell. WriteAlignedText puts the header line first, then each chosen row,
 * every line ending in CR LF, and writes the encoded bytes in chunks.
 */
#include "AlignedText.h"

#include "ResultTable.h"
#include "common/NativeText.h"

#include <QIODevice>

namespace glim {

std::vector<int> ColumnWidths(const ResultTable& table, bool measureHeaders) {
    std::vector<int> widths(size_t(table.columns()), 0);
    for (int c = 0; c < table.columns(); ++c) {
        // Widths count UTF-16 units: a header "id" over cells "7" and "123" gives 3.
        int w = measureHeaders ? int(table.header(c).size()) : 0;
        for (int r = 0; r < table.rows(); ++r)
            w = std::max(w, int(table.cell(r, c).size()));
        widths[size_t(c)] = w;
    }
    return widths;
}

void AppendPaddedCell(QString& line, QStringView cell, int width) {
    line.append(cell);
    // With width 5, "ab" becomes "ab" plus three spaces; a wider cell gets none. Every cell, the
    // last included, ends in a tab.
    if (width > cell.size())
        line.append(QString(width - cell.size(), u' '));
    line.append(u'\t');
}

QString AlignedHeaderLine(const ResultTable& table, const std::vector<int>& widths) {
    QString line;
    for (int c = 0; c < table.columns(); ++c)
        AppendPaddedCell(line, table.header(c), widths[size_t(c)]);
    return line;
}

QString AlignedRowLine(const ResultTable& table, int row, const std::vector<int>& widths) {
    QString line;
    for (int c = 0; c < table.columns(); ++c)
        AppendPaddedCell(line, table.cell(row, c), widths[size_t(c)]);
    return line;
}

bool WriteAlignedText(QIODevice& out, const ResultTable& table, bool allRows) {
    const std::vector<int> widths = ColumnWidths(table, true);
    QByteArray chunk = encodeBytes(AlignedHeaderLine(table, widths) + QStringLiteral("\r\n"));
    for (int r = 0; r < table.rows(); ++r) {
        if (!allRows && !table.isTicked(r))
            continue;
        chunk += encodeBytes(AlignedRowLine(table, r, widths) + QStringLiteral("\r\n"));
        // A chunk is written once it passes 1 MiB; a short write returns false at once.
        if (chunk.size() > (1 << 20)) {
            if (out.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return out.write(chunk) == chunk.size();
}

} // namespace glim
