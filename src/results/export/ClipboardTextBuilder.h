// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/WorkerJob.h"
#include "results/ResultTable.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace glim {

/// Builds the clipboard text (ClipboardText) on a thread of its own, so that the window stays
/// responsive while a long list is lined up. The column widths and a copy of the ticked rows are
/// taken when it is made: the list may change while the text is built.
class ClipboardTextBuilder : public QObject {
    Q_OBJECT
public:
    explicit ClipboardTextBuilder(const ResultTable& list, QObject* parent = nullptr);
    /// Waits for the text to be finished.
    ~ClipboardTextBuilder() override;

    void start();
    /// Once finished.
    const QString& text() const { return m_text; }

Q_SIGNALS:
    void finished();

private:
    PlainResultTable m_ticked;
    std::vector<int> m_widths;
    QString m_text;
    std::unique_ptr<WorkerJob<QString>> m_job;
};

} // namespace glim
