// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipboardTextBuilder.h"

#include "AlignedText.h"

#include <QThread>

namespace glim {

ClipboardTextBuilder::ClipboardTextBuilder(const ResultTable& list, QObject* parent)
    : QObject(parent), m_widths(ColumnWidths(list, false)) {
    for (int r = 0; r < list.rows(); ++r) {
        if (list.isTicked(r))
            m_ticked.data().push_back({list.cell(r, ResultColumn::Image).toString(),
                                       list.cell(r, ResultColumn::Tag).toString(),
                                       list.cell(r, ResultColumn::Value).toString(), true});
    }
}

ClipboardTextBuilder::~ClipboardTextBuilder() {
    if (m_thread)
        m_thread->wait();
}

void ClipboardTextBuilder::start() {
    m_thread.reset(QThread::create([this] {
        AlignedRowsLayout layout;
        layout.trimRowEnds = true;
        WriteAlignedRows(m_ticked, m_widths, layout, m_text);
    }));
    // Told on this object's thread, once the building thread is done with every member.
    connect(m_thread.get(), &QThread::finished, this, &ClipboardTextBuilder::finished);
    m_thread->start();
}

} // namespace glim
