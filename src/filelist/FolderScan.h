// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderWalk.h"
#include "common/WorkerJob.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace glim {

/// One folder's scan (ScanFolderTree) on a thread of its own, so that the window stays painted
/// and answers while a large tree is walked. The rows arrive through filesFound in batches, in
/// the order the walk finds them, then finished comes, last of all. A failure of the walk itself
/// arrives as the text of its error box, to be shown on the receiver's thread.
class FolderScan : public QObject {
    Q_OBJECT
public:
    FolderScan(QString folder, QString pattern, QObject* parent = nullptr);
    /// Asks a walk still going to stop and waits for its thread, which ends at the next folder.
    ~FolderScan() override;

    void start();

    /// What the walk hands back: a batch of rows, or an error box's text and title.
    struct News {
        QStringList rows;
        QString boxText;
        QString boxTitle;
        bool box = false;
    };

Q_SIGNALS:
    void filesFound(const QStringList& rows);
    void errorBox(const QString& text, const QString& title);
    void finished();

private:
    void walk(const WorkerJob<News>::Post& post);
    void take(News news);

    QString m_folder;
    QString m_pattern;
    WalkStop m_stop{false};
    std::unique_ptr<WorkerJob<News>> m_job;
};

} // namespace glim
