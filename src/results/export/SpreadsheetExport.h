// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace glim {

class ResultTable;

/// Rows a sheet holds, the header row included.
inline constexpr int SheetRowLimit = 1048576;
/// Characters a cell holds; longer texts are cut to it.
inline constexpr int CellTextLimit = 32767;

/// Walks the sheet's cells (rows and columns from 1) as the export lays them out: row 1 holds the
/// headers of the columns whose cell in the first list row is not empty (a row found by absence,
/// with a tag and no value, counts as full); each list row follows on
/// its own sheet row with its non-empty cells moved left over the empty ones, every "=" removed
/// from all but the first column. At most `maxSheetRows` sheet rows are produced. Returns how
/// many list rows were laid out.
int ForEachSpreadsheetCell(const ResultTable& list, int maxSheetRows,
                           const std::function<void(int row, int column, const QString& text)>& cell);

/// What went into a workbook.
struct WorkbookContent {
    int rows = 0;     ///< list rows it holds: fewer than the list's when the sheet is full
    int cutCells = 0; ///< cells whose text was longer than a cell holds and was cut
};

/// Writes the list into a new workbook at `path`, column widths fitted to their longest text. Cell
/// texts are always valid UTF-8: bytes of a path that were not UTF-8 become U+FFFD. Throws
/// RuntimeError when the workbook cannot be written completely, and then leaves no file at `path`.
WorkbookContent WriteResultsWorkbook(const ResultTable& list, const QString& path,
                                     int maxSheetRows = SheetRowLimit);

/// A new, unused file name for an export, in a folder that outlives the program; the file is made
/// there, empty, so that the name stays this export's.
QString NewWorkbookPath();

} // namespace glim
