/*
 * Builds tab-separated text of the ticked rows and puts it on the clipboard. Each cell is padded
 * to its column's widest cell, with headers not measured, and each line ends in CR LF.
 * CopyListviewProperlySpaced calls ClipboardText, then ClearClipboard, then SetClipboardText, and
 * turns a failed set into a RuntimeError.
 */
#include "ClipboardExport.h"

#include "AlignedText.h"
#include "ResultTable.h"
#include "common/RuntimeError.h"
#include "platform/Clipboard.h"
#include "search/ProgressDisplay.h"

namespace glim {

QString ClipboardText(const ResultTable& list) {
    EventPacer pacer;
    const std::vector<int> widths = ColumnWidths(list, false);
    QString text;
    for (int r = 0; r < list.rows(); ++r) {
        pacer.tick();
        // rows() is read again after each tick, so a table that has shrunk by then ends the loop
        // instead of being read past its end.
        if (r >= list.rows())
            break;
        if (!list.isTicked(r))
            continue;
        const qsizetype start = text.size();
        for (int c = 0; c < list.columns(); ++c)
            AppendPaddedCell(text, list.cell(r, c), widths[size_t(c)]);
        text.chop(1); // the last TAB
        // Example: widths 5,3,4 and cells a, bb, c give "a    \tbb \tc" once the last TAB and the
        // last cell's padding are cut.
        while (text.size() > start && text.back() == u' ')
            text.chop(1);
        text += QStringLiteral("\r\n");
    }
    return text;
}

void ClearClipboard(Clipboard& clipboard) {
    // Gives up silently after 1000 refused attempts; the set that follows still runs.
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

// An empty table leaves the clipboard untouched, but a table with no ticked row puts empty text on
// it.
void CopyListviewProperlySpaced(const ResultTable& list, Clipboard& clipboard) {
    if (list.rows() == 0)
        return;
    const QString text = ClipboardText(list);
    ClearClipboard(clipboard);
    if (!SetClipboardText(clipboard, text))
        throw RuntimeError(QStringLiteral("The results could not be placed on the clipboard."),
                           GeneralFailure);
}

} // namespace glim
