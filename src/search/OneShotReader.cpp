/*
 * Runs single ExifTool reads on a worker thread of its own and hands each result back to the
 * owner's thread through fileRead. read queues a job on the worker. The job checks the abandoned
 * set and the closing flag under the mutex, records its ticket as running, reads with readNow and
 * posts the outcome back behind a QPointer. abandon either ends the processes of the read now
 * running or marks a queued ticket so its job does nothing.
 */
#include "OneShotReader.h"

#include "MetadataDump.h"
#include "TextFiles.h"
#include "WorkingFolder.h"
#include "platform/ProcessStarter.h"

#include <QPointer>

namespace glim {

OneShotReader::OneShotReader(WorkingFolder& folder, QByteArray configuration, QObject* parent)
    : QObject(parent), m_folder(folder), m_configuration(std::move(configuration)),
      m_processes(std::make_unique<QtProcessStarter>()) {
    // Registered so that ReadOutcome can travel through queued connections to fileRead.
    qRegisterMetaType<glim::ReadOutcome>();
    m_thread.setObjectName(QStringLiteral("one-shot reader"));
    m_worker.moveToThread(&m_thread);
    m_thread.start();
}

// The flag is set before processes are ended and the thread joined, so jobs still queued on the
// worker return at once instead of starting a process.
OneShotReader::~OneShotReader() {
    {
        // Nothing starts from now on, and what runs is ended.
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_processes->endAll();
    m_thread.quit();
    m_thread.wait();
}

void OneShotReader::read(quint64 ticket, const QString& path, bool allTags, const QString& tool,
                         int timeLimitMs) {
    QPointer<OneShotReader> self(this);
    QMetaObject::invokeMethod(&m_worker, [this, self, ticket, path, allTags, tool, timeLimitMs] {
        {
            std::lock_guard lock(m_mutex);
            // Removing the ticket consumes the mark that abandon left, so a job skipped here emits
            // nothing at all.
            if (m_abandoned.remove(ticket) || m_closing)
                return;
            m_running = ticket;
        }
        const ReadOutcome outcome = readNow(ticket, path, allTags, tool, timeLimitMs);
        {
            std::lock_guard lock(m_mutex);
            m_running = 0;
        }
        // Handed to the owner's thread; dropped there if the reader has gone meanwhile.
        QMetaObject::invokeMethod(self, [self, ticket, outcome] {
            if (self)
                Q_EMIT self->fileRead(ticket, outcome);
        });
    });
}

ReadOutcome OneShotReader::readNow(quint64, const QString& path, bool allTags, const QString& tool,
                                   int timeLimitMs) {
    if (!m_folder.isValid())
        return ReadOutcome::failure(
            ReadOutcome::Status::Failed,
            QStringLiteral("no working folder in %1: %2").arg(TemporaryFolder(), m_folder.errorString()));
    // The configuration file is written lazily on the worker, once per reader; if writing fails,
    // this read fails and the next one tries again because the path stays empty.
    if (m_configurationPath.isEmpty() && !m_configuration.isEmpty()) {
        const QString path = m_folder.path() + QStringLiteral("/reader.config");
        try {
            WriteTextFile(QString::fromUtf8(m_configuration), path);
            m_configurationPath = path;
        } catch (const std::exception& e) {
            return ReadOutcome::failure(ReadOutcome::Status::Failed, QString::fromUtf8(e.what()));
        }
    }
    MetadataDump dump(*m_processes, m_folder);
    dump.useTool(tool);
    dump.useReportOptions(ReportOptions(allTags));
    dump.useConfiguration(m_configurationPath);
    return dump.readOnce(path, timeLimitMs);
}

void OneShotReader::abandon(quint64 ticket) {
    std::lock_guard lock(m_mutex);
    // The running read is ended by killing its processes, so readNow returns early and fileRead is
    // still emitted for it; a ticket not yet running is only marked.
    if (m_running.load() == ticket)
        m_processes->endAll();
    else
        m_abandoned.insert(ticket);
}

void OneShotReader::abandonAll() {
    m_processes->endAll();
}

} // namespace glim
