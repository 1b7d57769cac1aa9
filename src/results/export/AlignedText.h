// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace glim {

class ResultTable;

/// Each column's width: the longest of its cells over all rows, ticked or not, and of its header
/// when `measureHeaders`. Lengths count UTF-16 code units.
std::vector<int> ColumnWidths(const ResultTable& table, bool measureHeaders);

/// Appends the cell, the spaces that fill it to `width` (none when it is longer) and a TAB.
void AppendPaddedCell(QString& line, QStringView cell, int width);

/// Which rows the aligned text holds and how each one ends.
struct AlignedRowsLayout {
    /// Every row, not only the ticked ones.
    bool allRows = false;
    /// Rows without their last TAB and the blanks before it (text for pasting).
    bool trimRowEnds = false;
    /// The last column neither padded nor followed by a TAB: a line ends right after its last
    /// cell, and a long value costs no blanks on every other line (glimmerine-find's output).
    bool bareLastColumn = false;
};

/// The header line of the aligned text, without its line end.
QString AlignedHeaderLine(const ResultTable& table, const std::vector<int>& widths,
                          bool bareLastColumn = false);

/// Told after each row is looked at: its index, the row count it was read with, and whether it
/// was written. Should it change the table, the table is read again afterwards and the writing
/// ends early when rows went meanwhile.
using AlignedRowsProgress = std::function<void(int row, int rows, bool written)>;

/// Takes the text written so far; false ends the writing.
using AlignedTextSink = std::function<bool(const QString& piece)>;

/// The one writer of aligned rows: appends each chosen row, padded to `widths` and ending in
/// CR LF, to `text`. With a `sink`, `text` is handed to it and emptied whenever it reaches about
/// half a million characters, and once at the end; returns false when the sink refused it.
bool WriteAlignedRows(const ResultTable& table, const std::vector<int>& widths, AlignedRowsLayout layout,
                      QString& text, const AlignedTextSink& sink = {},
                      const AlignedRowsProgress& progress = {});

} // namespace glim
