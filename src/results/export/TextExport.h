// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

class MessageBoxes;
class ProgressDisplay;
class ResultTable;

/// Writes the header and the ticked rows as column-aligned text (widths over the header and all
/// rows), showing progress on `bar` when given. The file appears whole or not at all: a file that
/// cannot be made or written is reported once by the standard error box and false is returned.
bool WriteResultsTextFile(const ResultTable& list, const QString& fileName, ProgressDisplay* bar,
                          MessageBoxes& boxes);

} // namespace glim
