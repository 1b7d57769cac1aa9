// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SpreadsheetExport.h"
#include "common/WorkerJob.h"
#include "results/ResultTable.h"

#include <QObject>
#include <exception>
#include <memory>

namespace glim {

/// Writes the results into a workbook on a thread of its own, so that the window stays
/// responsive while a large list is packed. It works on a copy of the rows taken when it is made:
/// the list may change, or be emptied, while the workbook is written.
class WorkbookWriter : public QObject {
    Q_OBJECT
public:
    WorkbookWriter(const ResultTable& list, QString path, QObject* parent = nullptr);
    /// Waits for the workbook to be finished: it cannot be left half-written.
    ~WorkbookWriter() override;

    void start();

    const QString& path() const { return m_path; }
    /// The rows the list had when the writer was made.
    int listRows() const { return m_listRows; }
    /// Once finished: what went in, and the failure, if the workbook could not be written (as
    /// WriteResultsWorkbook throws it).
    const WorkbookContent& content() const { return m_content; }
    const std::exception_ptr& failure() const { return m_failure; }

Q_SIGNALS:
    void finished();

private:
    PlainResultTable m_rows;
    int m_listRows = 0;
    QString m_path;
    WorkbookContent m_content;
    std::exception_ptr m_failure;
    struct Written {
        WorkbookContent content;
        std::exception_ptr failure;
    };
    std::unique_ptr<WorkerJob<Written>> m_job;
};

} // namespace glim
