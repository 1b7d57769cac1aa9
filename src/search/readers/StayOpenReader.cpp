// SPDX-License-Identifier: GPL-3.0-or-later
#include "StayOpenReader.h"

#include "MetadataDump.h"
#include "TextFiles.h"
#include "platform/SteadyTime.h"
#include "platform/WarmProcess.h"

#include <QCoreApplication>

namespace glim {

namespace {

// Where the configuration reaches ExifTool: the pipe on descriptor 3.
const QString ConfigurationPath = QStringLiteral("/dev/fd/3");

QByteArray marker(const char* word, quint64 ticket) {
    return QByteArray("{") + word + QByteArray::number(ticket) + "}\n";
}

// The text after the last complaint's "Error: ", without the path ExifTool repeats.
QString complaintLine(const QByteArray& errors, const QString& path) {
    QString text = QString::fromUtf8(errors).trimmed();
    const qsizetype lastLine = text.lastIndexOf(u'\n');
    if (lastLine >= 0)
        text = text.mid(lastLine + 1);
    if (text.startsWith(QStringLiteral("Error: ")))
        text = text.mid(7);
    const QString tail = QStringLiteral(" - ") + path;
    if (text.endsWith(tail))
        text.chop(tail.size());
    return text;
}

ReadOutcome outcomeOfReport(const QByteArray& report, const QByteArray& errors, const QString& path) {
    std::vector<MetadataLine> lines = CutDumpIntoLines(DecodeDumpBytes(report));
    if (lines.empty()) {
        const QString complaint = complaintLine(errors, path);
        return ReadOutcome::failure(
            ReadOutcome::Status::Failed,
            complaint.isEmpty() ? QCoreApplication::translate("glim::MetadataDump", "ExifTool gave no report")
                                : complaint);
    }
    return OutcomeOfLines(std::move(lines));
}

// Where a marker stands on a line of its own in `text`, or -1. The bytes before `from` have been
// searched already: only a marker that reaches past `from` can still be there.
qsizetype lineAt(const QByteArray& text, const QByteArray& line, qsizetype from) {
    if (from < line.size() && text.startsWith(line))
        return 0;
    const qsizetype at = text.indexOf('\n' + line, std::max<qsizetype>(0, from - line.size()));
    return at < 0 ? -1 : at + 1;
}

// Where `marker` stands anywhere in `text`, or -1, searching only what reaches past `from`.
qsizetype markerAt(const QByteArray& text, const QByteArray& marker, qsizetype from) {
    return text.indexOf(marker, std::max<qsizetype>(0, from - marker.size() + 1));
}

} // namespace

StayOpenReader::StayOpenReader(Listener& listener, WarmProcessStarter& starter, QString tool,
                               QByteArray configuration, Limits limits, SteadyTime& time)
    : m_listener(listener), m_starter(starter), m_tool(std::move(tool)),
      m_configuration(std::move(configuration)), m_limits(limits), m_time(time),
      m_limit(time.alarm(this, [this] { limitReached(); })) {}

StayOpenReader::~StayOpenReader() {
    end(0);
}

void StayOpenReader::launch() {
    end(0);
    m_process = m_starter.start(m_tool,
                                {QStringLiteral("-config"), ConfigurationPath, QStringLiteral("-stay_open"),
                                 QStringLiteral("True"), QStringLiteral("-@"), QStringLiteral("-")},
                                m_configuration);
    WarmProcess* process = m_process.get();
    connect(process, &WarmProcess::readable, this, &StayOpenReader::takeInput);
    // Queued: the process is not ended inside its own signal. A process ended meanwhile is no
    // longer ours, and its end says nothing about this reader.
    connect(
        process, &WarmProcess::ended, this,
        [this, process] {
            if (m_process.get() == process)
                lose(Loss::Ended);
        },
        Qt::QueuedConnection);
    m_starting = true;
    m_startGaveNoAnswer = false;
    // The version query is the first request: its answer says the reader is up.
    m_process->write("-ver\n-echo4\n{done0}\n-execute0\n");
    if (m_limits.startMs > 0)
        m_limit->startIn(m_limits.startMs);
}

void StayOpenReader::send(const ReaderRequest& request) {
    m_inFlight.push_back(request);
    QByteArray text;
    for (const QString& option : ReportOptions(request.allTags))
        text += option.toLatin1() + '\n';
    if (!request.imageTag.isEmpty())
        text += "-b\n-" + request.imageTag + '\n';
    text += request.line;
    text += "-echo4\n" + marker("done", request.ticket).chopped(1) + "\n";
    text += "-execute" + QByteArray::number(request.ticket) + '\n';
    m_process->write(text);
    if (m_inFlight.size() == 1) {
        m_currentSince = m_time.nowMs();
        armFileLimit();
    }
}

void StayOpenReader::askToEnd() {
    if (m_process && m_up && idle()) {
        m_process->write("-stay_open\nFalse\n");
        m_process->closeInput();
        m_askedToEnd = true;
    }
}

void StayOpenReader::end(int graceMs) {
    m_limit->stop();
    m_inFlight.clear();
    m_out.clear();
    m_err.clear();
    m_outSearched = 0;
    m_errSearched = 0;
    m_up = false;
    m_starting = false;
    if (!m_process)
        return;
    WarmProcess* process = m_process.release();
    process->disconnect(this);
    if (m_askedToEnd && graceMs > 0)
        process->waitForEnd(graceMs);
    process->kill();
    m_askedToEnd = false;
    // We may be inside one of its signals.
    process->deleteLater();
}

std::deque<ReaderRequest> StayOpenReader::abandonCurrent() {
    std::deque<ReaderRequest> waiting;
    if (!m_inFlight.empty())
        waiting.assign(m_inFlight.begin() + 1, m_inFlight.end());
    end(0);
    return waiting;
}

void StayOpenReader::takeInput() {
    if (!m_process)
        return;
    m_out += m_process->takeOutput();
    m_err += m_process->takeErrors();
    settle();
}

// A reply is whole once both its report ends in {readyN} and its complaints in {doneN}.
void StayOpenReader::settle() {
    if (m_starting) {
        settleStart();
        return;
    }
    while (m_process && !m_inFlight.empty() && takeReply()) {
    }
}

// The start is a reply of its own, to ticket 0, whose report is the tool's version.
void StayOpenReader::settleStart() {
    const QByteArray ready = marker("ready", 0);
    const QByteArray done = marker("done", 0);
    const qsizetype doneAt = markerAt(m_err, done, m_errSearched);
    if (doneAt < 0)
        m_errSearched = m_err.size();
    if (!m_out.endsWith(ready) || doneAt < 0) {
        // A start that talks without end is no start either.
        if (m_out.size() > m_limits.reportBytes || m_err.size() > m_limits.reportBytes)
            lose(Loss::Ended);
        return;
    }
    m_starting = false;
    m_up = true;
    m_limit->stop();
    const QString version = QString::fromUtf8(m_out.chopped(ready.size())).trimmed();
    m_out.clear();
    m_err = m_err.mid(doneAt + done.size());
    m_outSearched = 0;
    m_errSearched = 0;
    m_listener.readerStarted(*this, true, version);
}

bool StayOpenReader::takeReply() {
    const ReaderRequest& front = m_inFlight.front();
    const QByteArray ready = marker("ready", front.ticket);
    const QByteArray done = marker("done", front.ticket);
    // An image's bytes are followed by the marker with no line break between them.
    const qsizetype readyAt = front.imageTag.isEmpty() ? lineAt(m_out, ready, m_outSearched)
                                                       : markerAt(m_out, ready, m_outSearched);
    const qsizetype doneAt = lineAt(m_err, done, m_errSearched);
    // A marker found stays where it is, and is found there again next time.
    if (readyAt < 0)
        m_outSearched = m_out.size();
    if (doneAt < 0)
        m_errSearched = m_err.size();
    // Without its marker, all but the marker's first bytes belong to the report.
    const qint64 limit = m_limits.reportBytes;
    const qsizetype reportSize = readyAt >= 0 ? readyAt : m_out.size() - ready.size();
    const qsizetype errorsSize = doneAt >= 0 ? doneAt : m_err.size() - done.size();
    if (reportSize > limit || errorsSize > limit) {
        lose(Loss::TooLarge);
        return false;
    }
    if (readyAt < 0 || doneAt < 0)
        return false;
    const ReaderRequest request = front;
    m_inFlight.pop_front();
    const QByteArray report = m_out.left(readyAt);
    const QByteArray errors = m_err.left(doneAt);
    m_out.remove(0, readyAt + ready.size());
    m_err.remove(0, doneAt + done.size());
    m_outSearched = 0;
    m_errSearched = 0;
    m_limit->stop();
    if (!m_inFlight.empty()) {
        // The next file was written while this one was in hand: ExifTool starts on it now.
        m_currentSince = m_time.nowMs();
        armFileLimit();
    }
    ReadOutcome outcome;
    if (request.imageTag.isEmpty())
        outcome = outcomeOfReport(report, errors, request.path);
    else
        outcome.image = report;
    m_listener.readerAnswered(*this, request, outcome);
    return true;
}

void StayOpenReader::armFileLimit() {
    if (m_limits.fileMs <= 0 || m_inFlight.empty())
        return;
    m_limit->startIn(m_limits.fileMs - (m_time.nowMs() - m_currentSince));
}

// The timer may fire late, after the event loop was busy with other work while the answer was
// already waiting in the pipe: that answer counts, and so does only ExifTool's own time.
void StayOpenReader::limitReached() {
    if (m_starting) {
        m_startGaveNoAnswer = true;
        lose(Loss::Ended);
        return;
    }
    takeInput();
    if (!m_process || m_starting || m_inFlight.empty())
        return;
    if (m_time.nowMs() - m_currentSince >= m_limits.fileMs)
        lose(Loss::TimedOut);
    else
        armFileLimit();
}

void StayOpenReader::lose(Loss why) {
    std::optional<ReaderRequest> current;
    std::deque<ReaderRequest> waiting;
    if (!m_inFlight.empty()) {
        current = m_inFlight.front();
        waiting.assign(m_inFlight.begin() + 1, m_inFlight.end());
    }
    const bool wasStarting = m_starting || !m_up;
    end(0);
    if (wasStarting && !current) {
        m_listener.readerStarted(*this, false, {});
        return;
    }
    m_listener.readerLost(*this, current, std::move(waiting), why);
}

} // namespace glim
