// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardTextBuilder.h"

#include "AlignedText.h"

namespace glim {

// Widths are measured over all rows of the live list, as ClipboardText measures them, while only
// the Image, Tag and Value cells of ticked rows are copied.
ClipboardTextBuilder::ClipboardTextBuilder(const ResultTable& list, QObject* parent)
    : QObject(parent), m_widths(ColumnWidths(list, false)) {
    for (int r = 0; r < list.rows(); ++r) {
        if (list.isTicked(r))
            m_ticked.data().push_back({list.cell(r, ResultColumn::Image).toString(),
                                       list.cell(r, ResultColumn::Tag).toString(),
                                       list.cell(r, ResultColumn::Value).toString(), true});
    }
}

ClipboardTextBuilder::~ClipboardTextBuilder() = default;

// The first callback does the work and posts the text; the second stores it in m_text for text(),
// and the third emits finished.
void ClipboardTextBuilder::start() {
    // The rows and widths are this object's own copies, left alone while the job runs.
    m_job = std::make_unique<WorkerJob<QString>>(
        [this](const WorkerJob<QString>::Post& post) {
            AlignedRowsLayout layout;
            // Trimmed row ends match ClipboardText, so both give the same text for the same rows.
            layout.trimRowEnds = true;
            QString text;
            WriteAlignedRows(m_ticked, m_widths, layout, text);
            post(std::move(text));
        },
        [this](QString text) { m_text = std::move(text); }, [this] { Q_EMIT finished(); });
}

} // namespace glim
