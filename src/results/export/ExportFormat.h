// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AlignedText.h"

#include <QString>
#include <optional>

namespace glim {

/// The formats results are written in, by the window's save dialog and by glimmerine-find.
enum class ExportFormat {
    /// The window's text file: the ticked rows, every column padded and followed by a TAB.
    AlignedText,
    /// glimmerine-find's aligned output: every row, the last column bare, so that a long value
    /// costs no blanks on every other line.
    AlignedColumns,
    Tsv,
    Csv,
    JsonLines,
};

/// Which rows an aligned format writes and how they end.
AlignedRowsLayout AlignedLayoutOf(ExportFormat format);

/// The format glimmerine-find's --format names ("aligned", "tsv", "csv", "jsonl").
std::optional<ExportFormat> ExportFormatNamed(QStringView name);

/// The format a saved file's extension asks for (".txt", ".csv", ".jsonl", in any case).
std::optional<ExportFormat> ExportFormatOfFileName(QStringView fileName);

} // namespace glim
