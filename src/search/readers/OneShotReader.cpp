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
      m_reportLimitBytes(reportLimitBytes), m_processes(std::make_unique<QtProcessStarter>()) {
    qRegisterMetaType<glim::ReadOutcome>();
    m_answers =
        std::make_unique<ThreadInbox<Answer>>([this](Answer a) { Q_EMIT fileRead(a.ticket, a.outcome); });
    m_thread = std::thread([this] { run(); });
}

OneShotReader::~OneShotReader() {
    {
        // Nothing starts from now on, and what runs is ended.
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_wake.notify_all();
    m_processes->endAll();
    m_thread.join();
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
    {
        std::lock_guard lock(m_mutex);
        if (m_abandoned.remove(r.ticket) || m_closing)
            return;
        m_running = r.ticket;
    }
    ReadOutcome outcome = readNow(r.ticket, r.path, r.allTags, r.tool, r.timeLimitMs);
    {
        std::lock_guard lock(m_mutex);
        m_running = 0;
    }
    m_answers->post(Answer{r.ticket, std::move(outcome)});
}

ReadOutcome OneShotReader::readNow(quint64, const QString& path, bool allTags, const QString& tool,
                                   int timeLimitMs) {
    if (!m_folder.isValid())
        return ReadOutcome::failure(
            ReadOutcome::Status::Failed,
            QStringLiteral("no working folder in %1: %2").arg(TemporaryFolder(), m_folder.errorString()));
    if (m_configurationPath.isEmpty() && !m_configuration.isEmpty()) {
        const QString configurationPath = m_folder.path() + QStringLiteral("/reader.config");
        try {
            WriteTextFile(QString::fromUtf8(m_configuration), configurationPath);
            m_configurationPath = configurationPath;
        } catch (const std::exception& e) {
            return ReadOutcome::failure(ReadOutcome::Status::Failed, QString::fromUtf8(e.what()));
        }
    }
    MetadataDump dump(*m_processes, m_folder);
    dump.useTool(tool);
    dump.useReportOptions(ReportOptions(allTags));
    dump.useConfiguration(m_configurationPath);
    return dump.readOnce(path, timeLimitMs, m_reportLimitBytes);
}

void OneShotReader::abandon(quint64 ticket) {
    std::lock_guard lock(m_mutex);
    if (m_running.load() == ticket)
        m_processes->endAll();
    else
        m_abandoned.insert(ticket);
}

void OneShotReader::abandonAll() {
    m_processes->endAll();
}

} // namespace glim
