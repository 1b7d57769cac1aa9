// SPDX-License-Identifier: GPL-3.0-or-later
#include "OneShotReader.h"

#include "MetadataDump.h"
#include "TextFiles.h"
#include "WorkingFolder.h"
#include "common/ThreadInbox.h"
#include "platform/ProcessStarter.h"

namespace glim {

OneShotReader::OneShotReader(WorkingFolder& folder, QByteArray configuration, qint64 reportLimitBytes,
                             QObject* parent)
    : QObject(parent), m_folder(folder), m_configuration(std::move(configuration)),
      m_reportLimitBytes(reportLimitBytes) {
    qRegisterMetaType<glim::ReadOutcome>();
    m_answers =
        std::make_unique<ThreadInbox<Answer>>([this](Answer a) { Q_EMIT fileRead(a.ticket, a.outcome); });
    m_thread = std::thread([this] { run(); });
}

OneShotReader::~OneShotReader() {
    endRunning(true);
    m_wake.notify_all();
    m_thread.join();
}

// The file in hand has its own starter, set under the same lock as the mark that it runs: ending
// it here reaches its ExifTool whether that runs already or is still starting (it is then never
// started), so that the worker is never left waiting on a child nobody ends.
void OneShotReader::endRunning(bool closing) {
    std::lock_guard lock(m_mutex);
    if (closing)
        m_closing = true;
    if (m_processes)
        m_processes->endAll();
}

void OneShotReader::read(quint64 ticket, const QString& path, bool allTags, const QString& tool,
                         int timeLimitMs) {
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(Request{ticket, path, allTags, tool, timeLimitMs});
    }
    m_wake.notify_all();
}

void OneShotReader::run() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_closing || !m_requests.empty(); });
            if (m_closing)
                return;
            request = std::move(m_requests.front());
            m_requests.pop_front();
        }
        serve(request);
    }
}

// On the worker's thread.
void OneShotReader::serve(const Request& r) {
    std::shared_ptr<ProcessStarter> processes;
    {
        std::lock_guard lock(m_mutex);
        if (m_abandoned.remove(r.ticket) || m_closing)
            return;
        m_running = r.ticket;
        m_processes = processes = std::make_shared<QtProcessStarter>();
    }
    ReadOutcome outcome = readNow(*processes, r.path, r.allTags, r.tool, r.timeLimitMs);
    {
        std::lock_guard lock(m_mutex);
        m_running = 0;
        m_processes.reset();
    }
    m_answers->post(Answer{r.ticket, std::move(outcome)});
}

ReadOutcome OneShotReader::readNow(ProcessStarter& processes, const QString& path, bool allTags,
                                   const QString& tool, int timeLimitMs) {
    if (!m_folder.isValid())
        return ReadOutcome::failure(
            ReadOutcome::Status::Failed,
            //: Why a file was not read: %1 is the temporary folder, %2 the system's reason.
            tr("no working folder in %1: %2").arg(TemporaryFolder(), m_folder.errorString()));
    if (m_configurationPath.isEmpty() && !m_configuration.isEmpty()) {
        const QString configurationPath = m_folder.path() + QStringLiteral("/reader.config");
        try {
            WriteTextFile(QString::fromUtf8(m_configuration), configurationPath);
            m_configurationPath = configurationPath;
        } catch (const std::exception& e) {
            return ReadOutcome::failure(ReadOutcome::Status::Failed, QString::fromUtf8(e.what()));
        }
    }
    MetadataDump dump(processes, m_folder);
    dump.useTool(tool);
    dump.useReportOptions(ReportOptions(allTags));
    dump.useConfiguration(m_configurationPath);
    return dump.readOnce(path, timeLimitMs, m_reportLimitBytes);
}

void OneShotReader::abandon(quint64 ticket) {
    std::lock_guard lock(m_mutex);
    if (m_running == ticket) {
        if (m_processes)
            m_processes->endAll();
    } else {
        m_abandoned.insert(ticket);
    }
}

void OneShotReader::abandonAll() {
    endRunning(true);
    m_wake.notify_all();
}

} // namespace glim
