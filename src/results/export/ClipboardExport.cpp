// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardExport.h"

#include "AlignedText.h"
#include "common/RuntimeError.h"
#include "platform/Clipboard.h"
#include "results/ResultTable.h"

#include <QCoreApplication>

namespace glim {

QString ClipboardText(const ResultTable& list) {
    QString text;
    // Ticked rows only, row ends trimmed, last column padded like the others; with no sink the
    // whole text is built in memory.
    WriteAlignedRows(list, ColumnWidths(list, false), {false, true}, text);
    return text;
}

void ClearClipboard(Clipboard& clipboard) {
    // The attempts follow one another with no pause; a clear that never succeeds is ignored, since
    // setting the text follows anyway.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (clipboard.clear())
            return;
    }
}

bool SetClipboardText(Clipboard& clipboard, const QString& text) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (clipboard.setText(text))
            return true;
    }
    return false;
}

void PutTextOnClipboard(const QString& text, Clipboard& clipboard) {
    ClearClipboard(clipboard);
    // Only the failure to set the text is raised.
    if (!SetClipboardText(clipboard, text))
        throw RuntimeError(QCoreApplication::translate("glim::ClipboardExport",
                                                       "The results could not be placed on the clipboard."),
                           GeneralFailure);
}

} // namespace glim
