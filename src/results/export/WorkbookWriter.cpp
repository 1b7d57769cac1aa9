// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbookWriter.h"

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

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::start() {
    // The rows and the path are this object's own copies, left alone while the job runs.
    m_job = std::make_unique<WorkerJob<Written>>(
        [this](const WorkerJob<Written>::Post& post) {
            Written written;
            try {
                written.content = WriteResultsWorkbook(m_rows, m_path);
            } catch (...) {
                written.failure = std::current_exception();
            }
            post(std::move(written));
        },
        [this](Written written) {
            m_content = std::move(written.content);
            m_failure = std::move(written.failure);
        },
        [this] { Q_EMIT finished(); });
}

} // namespace glim
