// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbookWriter.h"

#include <QThread>

namespace glim {

WorkbookWriter::WorkbookWriter(const ResultTable& list, QString path, QObject* parent)
    : QObject(parent), m_listRows(list.rows()), m_path(std::move(path)) {
    // Only the rows a sheet has room for are copied; the count of the others is kept.
    const int kept = std::min(list.rows(), SheetRowLimit - 1);
    std::vector<ResultRow>& rows = m_rows.data();
    rows.reserve(size_t(kept));
    for (int r = 0; r < kept; ++r)
        rows.push_back({list.cell(r, ResultColumn::Image).toString(),
                        list.cell(r, ResultColumn::Tag).toString(),
                        list.cell(r, ResultColumn::Value).toString(), false});
}

WorkbookWriter::~WorkbookWriter() {
    if (m_thread)
        m_thread->wait();
}

void WorkbookWriter::start() {
    m_thread.reset(QThread::create([this] {
        try {
            m_content = WriteResultsWorkbook(m_rows, m_path);
        } catch (...) {
            m_failure = std::current_exception();
        }
    }));
    // Told on this object's thread, once the writing thread is done with every member.
    connect(m_thread.get(), &QThread::finished, this, &WorkbookWriter::finished);
    m_thread->start();
}

} // namespace glim
