// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlignedText.h"

#include "results/ResultTable.h"

namespace glim {

namespace {
// Large enough that writing costs little per row, small enough that a million rows never sit in
// memory twice.
constexpr qsizetype PieceLength = 1 << 19;
} // namespace

std::vector<int> ColumnWidths(const ResultTable& table, bool measureHeaders) {
    std::vector<int> widths(size_t(table.columns()), 0);
    for (int c = 0; c < table.columns(); ++c) {
        // With headers measured, a header "Value" over cells of at most 2 characters makes the
        // width 5.
        int w = measureHeaders ? int(table.header(c).size()) : 0;
        for (int r = 0; r < table.rows(); ++r)
            w = std::max(w, int(table.cell(r, c).size()));
        widths[size_t(c)] = w;
    }
    return widths;
}

void AppendPaddedCell(QString& line, QStringView cell, int width) {
    line.append(cell);
    // A cell longer than its width gets no spaces, but the TAB after it still separates it: "ab"
    // at width 4 gives "ab  " and a TAB.
    if (width > cell.size())
        line.append(QString(width - cell.size(), u' '));
    line.append(u'\t');
}

QString AlignedHeaderLine(const ResultTable& table, const std::vector<int>& widths, bool bareLastColumn) {
    QString line;
    // With zero columns and a bare last column, padded is -1: the loop does nothing and the check
    // below skips the append.
    const int padded = bareLastColumn ? table.columns() - 1 : table.columns();
    for (int c = 0; c < padded; ++c)
        AppendPaddedCell(line, table.header(c), widths[size_t(c)]);
    if (padded >= 0 && padded < table.columns())
        line.append(table.header(padded));
    return line;
}

bool WriteAlignedRows(const ResultTable& table, const std::vector<int>& widths, AlignedRowsLayout layout,
                      QString& text, const AlignedTextSink& sink, const AlignedRowsProgress& progress) {
    const int total = table.rows();
    for (int r = 0; r < total; ++r) {
        const int rows = table.rows(); // the progress may have let the table change
        if (r >= rows)
            break;
        // Rows not written are still reported to the progress, with written false.
        const bool written = layout.allRows || table.isTicked(r);
        if (written) {
            const qsizetype start = text.size();
            const int padded = layout.bareLastColumn ? table.columns() - 1 : table.columns();
            for (int c = 0; c < padded; ++c)
                AppendPaddedCell(text, table.cell(r, c), widths[size_t(c)]);
            if (padded >= 0 && padded < table.columns())
                text.append(table.cell(r, padded));
            if (layout.trimRowEnds) {
                text.chop(1); // the last TAB
                while (text.size() > start && text.back() == u' ')
                    text.chop(1);
            }
            text += QStringLiteral("\r\n");
        }
        if (progress)
            progress(r, rows, written);
        // A piece goes to the sink once the text reaches PieceLength (524288) characters, after
        // the row that crossed it.
        if (sink && text.size() >= PieceLength) {
            if (!sink(text))
                return false;
            text.resize(0); // keeps its room for the next piece
        }
    }
    // Without a sink the whole text stays in the caller's string.
    if (!sink)
        return true;
    // The last piece is handed over even when empty.
    const bool taken = sink(text);
    text.clear();
    return taken;
}

} // namespace glim
