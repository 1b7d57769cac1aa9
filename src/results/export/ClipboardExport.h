// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

class Clipboard;
class ResultTable;

/// The clipboard text of the ticked rows: cells padded to their column's width over all rows
/// (headers not measured), TAB-separated, each line without its last TAB and trailing blanks and
/// ending in CR LF; no header line.
QString ClipboardText(const ResultTable& list);

/// Clears the clipboard and puts the text on it; throws RuntimeError when it would not take it.
void PutTextOnClipboard(const QString& text, Clipboard& clipboard);

/// Up to 1000 attempts each, stopping at the first that succeeds; failures are never raised.
void ClearClipboard(Clipboard& clipboard);
bool SetClipboardText(Clipboard& clipboard, const QString& text);

} // namespace glim
