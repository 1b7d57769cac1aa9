// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFormat.h"

namespace glim {

// Only AlignedColumns writes every row with a bare last column; every other format gets ticked
// rows, each column padded and followed by a TAB. Row ends are never trimmed here.
AlignedRowsLayout AlignedLayoutOf(ExportFormat format) {
    AlignedRowsLayout layout;
    layout.allRows = format == ExportFormat::AlignedColumns;
    layout.bareLastColumn = format == ExportFormat::AlignedColumns;
    return layout;
}

// Names match exactly and by case: "TSV" gives no format.
std::optional<ExportFormat> ExportFormatNamed(QStringView name) {
    if (name == u"aligned")
        return ExportFormat::AlignedColumns;
    if (name == u"tsv")
        return ExportFormat::Tsv;
    if (name == u"jsonl")
        return ExportFormat::JsonLines;
    if (name == u"csv")
        return ExportFormat::Csv;
    return std::nullopt;
}

// Extensions match in any case; none leads to Tsv or AlignedColumns, and ".xlsx" gives no format.
std::optional<ExportFormat> ExportFormatOfFileName(QStringView fileName) {
    if (fileName.endsWith(u".txt", Qt::CaseInsensitive))
        return ExportFormat::AlignedText;
    if (fileName.endsWith(u".csv", Qt::CaseInsensitive))
        return ExportFormat::Csv;
    if (fileName.endsWith(u".jsonl", Qt::CaseInsensitive))
        return ExportFormat::JsonLines;
    return std::nullopt;
}

} // namespace glim
