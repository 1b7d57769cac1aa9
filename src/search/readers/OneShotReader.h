// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReadOutcome.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace glim {

class ProcessStarter;
template <typename T> class ThreadInbox;
class WorkingFolder;

/// The one-shot script path: ExifTool run once on one file through the dump script in the
/// working folder. Files are read one at a time on a thread of its own, which blocks in its wait,
/// so that the window's thread never waits and no two files share the script and the report.
/// The thread lives as long as this object: a child dies with the thread that started it.
class OneShotReader : public QObject {
    Q_OBJECT
public:
    /// `configuration` is what the warm readers start with, so that both give the same report;
    /// `reportLimitBytes` is the most one file's report may hold, as for them.
    OneShotReader(WorkingFolder& folder, QByteArray configuration, qint64 reportLimitBytes = MaxReportBytes,
                  QObject* parent = nullptr);
    ~OneShotReader() override;

    /// Queues one file; its outcome comes through `fileRead`. Its time limit (`timeLimitMs`, 0
    /// for none) runs from when its own ExifTool starts.
    void read(quint64 ticket, const QString& path, bool allTags, const QString& tool, int timeLimitMs);
    /// Forgets a file: not started if it still waits, ended if it runs.
    void abandon(quint64 ticket);
    /// Ends what runs now and starts nothing more (the program is ending).
    void abandonAll();

Q_SIGNALS:
    void fileRead(quint64 ticket, const glim::ReadOutcome& outcome);

private:
    struct Request {
        quint64 ticket = 0;
        QString path;
        bool allTags = false;
        QString tool;
        int timeLimitMs = 0;
    };
    struct Answer {
        quint64 ticket = 0;
        ReadOutcome outcome;
    };
    void run();
    void serve(const Request& request);
    ReadOutcome readNow(ProcessStarter& processes, const QString& path, bool allTags, const QString& tool,
                        int timeLimitMs);
    void endRunning(bool closing);

    WorkingFolder& m_folder;
    const QByteArray m_configuration;
    const qint64 m_reportLimitBytes;
    QString m_configurationPath; // on the worker's thread only
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_requests;
    QSet<quint64> m_abandoned;
    bool m_closing = false;
    // The file in hand and the starter of its ExifTool, both under m_mutex.
    quint64 m_running = 0;
    std::shared_ptr<ProcessStarter> m_processes;
    std::unique_ptr<ThreadInbox<Answer>> m_answers;
    std::thread m_thread;
};

} // namespace glim
