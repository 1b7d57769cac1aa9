#pragma once

#include <QString>
#include <vector>

class QIODevice;

namespace glim {

class ResultTable;

/// Each column's width: the longest of its cells over all rows, ticked or not, and of its header
/// when `measureHeaders`. Lengths count UTF-16 code units.
std::vector<int> ColumnWidths(const ResultTable& table, bool measureHeaders);

/// Appends the cell, the spaces that fill it to `width` (none when it is longer) and a TAB.
void AppendPaddedCell(QString& line, QStringView cell, int width);

/// The header line of the aligned text, without its line end.
QString AlignedHeaderLine(const ResultTable& table, const std::vector<int>& widths);
/// One row of the aligned text, without its line end.
QString AlignedRowLine(const ResultTable& table, int row, const std::vector<int>& widths);

/// The whole aligned text of the header and the ticked rows (every row when `allRows`), each
/// line ending in CR LF, as UTF-8 without a byte-order mark. Returns false on a write error.
bool WriteAlignedText(QIODevice& out, const ResultTable& table, bool allRows = false);

} // namespace glim
