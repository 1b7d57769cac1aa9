// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AlignedText.h"

#include <QString>
#include <vector>

class QIODevice;

namespace glim {

class MessageBoxes;
class ProgressDisplay;
class ResultTable;

/// The header line of the aligned text file, padded to `widths`, with its line end. False when the
/// device refuses it.
bool WriteAlignedTextHeader(const ResultTable& list, const std::vector<int>& widths, QIODevice& device);

/// The ticked rows of the aligned text file, padded to `widths`, each with its line end; `progress`
/// is told after every row. False as soon as the device refuses a write.
bool WriteAlignedTextRows(const ResultTable& list, const std::vector<int>& widths, QIODevice& device,
                          const AlignedRowsProgress& progress = {});

/// Writes the header and the ticked rows as column-aligned text (widths over the header and all
/// rows), showing progress on `bar` when given. The file appears whole or not at all: a file that
/// cannot be made or written is reported once by the standard error box and false is returned.
bool WriteResultsTextFile(const ResultTable& list, const QString& fileName, ProgressDisplay* bar,
                          MessageBoxes& boxes);

} // namespace glim
