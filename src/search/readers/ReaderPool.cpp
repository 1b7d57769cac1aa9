// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderPool.h"

#include "MetadataDump.h"
#include "OneShotReader.h"
#include "ReaderConfiguration.h"
#include "common/FileIdentity.h"
#include "common/NativeText.h"
#include "platform/SteadyTime.h"
#include "platform/WarmProcess.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace glim {

namespace {

// How long readers get to end by themselves when the pool goes.
constexpr int EndGraceMs = 500;
// A reader that will not start is tried this many times in a row, waiting a little longer each
// time, then left alone.
constexpr int MaxFailedStarts = 4;
constexpr int RestartBackOffMs = 100;

// A file that is not there or is no regular file never goes to ExifTool: a FIFO or a device
// would keep it waiting for ever.
std::optional<ReadOutcome> refusal(const QByteArray& absolute) {
    struct stat info {};
    if (absolute.isEmpty() || ::stat(absolute.constData(), &info) != 0)
        return ReadOutcome::failure(ReadOutcome::Status::Missing, QString::fromLocal8Bit(std::strerror(
                                                                      absolute.isEmpty() ? ENOENT : errno)));
    if (!S_ISREG(info.st_mode))
        return ReadOutcome::failure(ReadOutcome::Status::NotRegular,
                                    QCoreApplication::translate("glim::ReaderPool", "not a regular file"));
    return std::nullopt;
}

// The version in the first line of `-ver -v` ("ExifTool version 12.57").
QString versionOf(const QByteArray& output) {
    QString first = QString::fromUtf8(output.left(output.indexOf('\n'))).trimmed();
    const QString prefix = QStringLiteral("ExifTool version ");
    return first.startsWith(prefix) ? first.mid(prefix.size()) : first;
}

} // namespace

std::optional<QByteArray> ArgumentLineFor(const QByteArray& pathBytes) {
    if (!pathBytes.contains('\n') && !pathBytes.contains('\r'))
        return pathBytes + '\n';
    if (pathBytes.contains('$') || pathBytes.contains('@'))
        return std::nullopt;
    QByteArray line("#[CSTR]");
    for (char c : pathBytes) {
        switch (c) {
        case '\\':
            line += "\\\\";
            break;
        case '"':
            line += "\\\"";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
    return line + '\n';
}

ReaderPool::ReaderPool(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    qRegisterMetaType<glim::ReadOutcome>();
    m_processes = m_options.processes;
    if (!m_processes) {
        m_ownProcesses = std::make_unique<QtWarmProcessStarter>();
        m_processes = m_ownProcesses.get();
    }
    if (!m_options.time)
        m_options.time = &SteadyTime::steadyClock();
    m_startLimit = m_options.time->alarm(this, [this] {
        // A probe that has not answered by now will not: the readers decide alone.
        if (m_probe)
            probeEnded();
    });
}

ReaderPool::~ReaderPool() {
    m_probe.reset();
    for (Slot& slot : m_readers)
        slot.reader->askToEnd();
    for (Slot& slot : m_readers)
        slot.reader->end(EndGraceMs);
    m_readers.clear();
    m_oneShotReader.reset();
}

QByteArray ReaderPool::signature(bool allTags) const {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(ReaderConfiguration());
    digest.addData(UserConfiguration(m_tool));
    digest.addData(m_environment);
    const QByteArray report =
        allTags ? ReportOptions(true).join(u' ').toLatin1() : QByteArrayLiteral("default report");
    return QByteArrayLiteral("exiftool ") + m_version.toUtf8() + "; " + report + "; " +
           digest.result().toHex();
}

void ReaderPool::setTimeoutMs(int ms) {
    m_options.timeoutMs = ms;
    for (Slot& slot : m_readers)
        slot.reader->setFileLimitMs(ms);
}

void ReaderPool::announceVersion(bool ok) {
    if (m_versionAnnounced)
        return;
    m_versionAnnounced = true;
    Q_EMIT versionKnown(ok);
}

void ReaderPool::endNow() {
    m_probe.reset();
    for (Slot& slot : m_readers)
        slot.reader->end(0);
    if (m_oneShotReader)
        m_oneShotReader->abandonAll();
}

void ReaderPool::start() {
    if (m_state == State::Starting || m_state == State::Ready)
        return;
    m_tool = m_options.tool.isEmpty() ? LocateExifTool() : m_options.tool;
    m_state = State::Starting;
    m_version.clear();
    m_environment.clear();
    m_versionAnnounced = false;
    m_startGaveNoAnswer = false;
    m_readers.clear();
    if (m_tool.isEmpty()) {
        m_state = State::Failed;
        QMetaObject::invokeMethod(
            this,
            [this] {
                announceVersion(false);
                Q_EMIT started(false);
            },
            Qt::QueuedConnection);
        return;
    }
    // Loading every tag table makes a reader slow to start; a plain version query is quick, and
    // with it files already known to the cache need not wait for the readers.
    m_probe = m_processes->start(m_tool,
                                 {QStringLiteral("-config"), QStringLiteral("/dev/fd/3"),
                                  QStringLiteral("-ver"), QStringLiteral("-v")},
                                 ProbeConfiguration());
    m_probe->closeInput();
    connect(m_probe.get(), &WarmProcess::ended, this, &ReaderPool::probeEnded, Qt::QueuedConnection);
    if (m_options.startLimitMs > 0)
        m_startLimit->startIn(m_options.startLimitMs);

    const int count = m_options.readers > 0 ? m_options.readers : std::max(1, QThread::idealThreadCount());
    const StayOpenReader::Limits limits{m_options.timeoutMs, m_options.startLimitMs,
                                        m_options.reportLimitBytes};
    for (int i = 0; i < count; ++i) {
        Slot slot;
        slot.reader =
            std::make_unique<StayOpenReader>(static_cast<StayOpenReader::Listener&>(*this), *m_processes,
                                             m_tool, ReaderConfiguration(), limits, *m_options.time);
        m_readers.push_back(std::move(slot));
    }
    for (Slot& slot : m_readers)
        slot.reader->launch();
}

void ReaderPool::probeEnded() {
    if (!m_probe)
        return;
    std::unique_ptr<WarmProcess> probe = std::move(m_probe);
    probe->disconnect(this);
    const QByteArray output = probe->takeOutput();
    const QByteArray errors = probe->takeErrors();
    const bool ran = probe->waitForEnd(0) && probe->exitCode() == 0;
    probe->kill();
    probe.release()->deleteLater(); // we may be inside its signal
    const QString version = versionOf(output);
    if (ran && !version.isEmpty()) {
        m_version = version;
        m_environment = EnvironmentDigest(output, errors);
        announceVersion(true);
    }
    maybeReady();
}

// Ready once a reader is up and the probe is done (the signature is complete then).
void ReaderPool::maybeReady() {
    if (m_state != State::Starting || m_probe)
        return;
    const bool anyUp =
        std::any_of(m_readers.begin(), m_readers.end(), [](const Slot& slot) { return slot.reader->up(); });
    if (!anyUp)
        return;
    m_startLimit->stop();
    m_state = State::Ready;
    announceVersion(true);
    Q_EMIT started(true);
    dispatch();
}

void ReaderPool::startFailed() {
    m_state = State::Failed;
    m_startGaveNoAnswer =
        !m_readers.empty() && std::all_of(m_readers.begin(), m_readers.end(),
                                          [](const Slot& s) { return s.reader->startGaveNoAnswer(); });
    m_startLimit->stop();
    m_probe.reset();
    announceVersion(false);
    // What was asked for meanwhile can only go the one-shot way now.
    sendQueueOneShot();
    Q_EMIT started(false);
}

ReaderPool::Slot& ReaderPool::slotOf(const StayOpenReader& reader) {
    return *std::find_if(m_readers.begin(), m_readers.end(),
                         [&](const Slot& slot) { return slot.reader.get() == &reader; });
}

void ReaderPool::restartLater(Slot& slot) {
    if (slot.failedStarts >= MaxFailedStarts) {
        slot.gaveUp = true;
        return;
    }
    slot.restartPending = true;
    StayOpenReader* reader = slot.reader.get();
    QTimer::singleShot(RestartBackOffMs << std::max(0, slot.failedStarts - 1), reader, [this, reader] {
        slotOf(*reader).restartPending = false;
        reader->launch();
    });
}

void ReaderPool::readerStarted(StayOpenReader& reader, bool ok, const QString& version) {
    Slot& slot = slotOf(reader);
    if (ok) {
        slot.failedStarts = 0;
        if (m_version.isEmpty())
            m_version = version;
        if (m_state == State::Starting)
            maybeReady();
        else
            dispatch();
        return;
    }
    ++slot.failedStarts;
    // A reader that gave no answer in time would do the same again; one that died early (or was
    // killed) is given another go.
    if (reader.startGaveNoAnswer())
        slot.gaveUp = true;
    else
        restartLater(slot);
    const bool anyAlive =
        std::any_of(m_readers.begin(), m_readers.end(), [](const Slot& s) { return s.alive(); });
    if (anyAlive)
        return;
    if (m_state == State::Starting)
        startFailed();
    else
        dispatch(); // the one-shot way remains
}

quint64 ReaderPool::read(const QString& path, bool allTags) {
    return enqueue(path, allTags, {});
}

quint64 ReaderPool::readImage(const QString& path, const QString& tag) {
    return enqueue(path, false, tag.toLatin1());
}

quint64 ReaderPool::enqueue(const QString& path, bool allTags, const QByteArray& imageTag) {
    if (m_state == State::NotStarted)
        start();
    const quint64 ticket = m_nextTicket++;
    m_live.insert(ticket);
    // The readers need the path and a plain stat only: the file system type the cache asks of a
    // file's identity would cost every read a statfs.
    const QByteArray absolute = AbsolutePathBytes(path);
    if (std::optional<ReadOutcome> refused = refusal(absolute)) {
        QMetaObject::invokeMethod(
            this, [this, ticket, outcome = *refused] { finish(ticket, outcome); }, Qt::QueuedConnection);
        return ticket;
    }
    ReaderRequest request{ticket, path, {}, allTags, imageTag};
    std::optional<QByteArray> line = ArgumentLineFor(absolute);
    if (!line || m_state == State::Failed) {
        readOnce(request);
        return ticket;
    }
    request.line = *line;
    m_queue.push_back(request);
    dispatch();
    return ticket;
}

void ReaderPool::sendQueueOneShot() {
    while (!m_queue.empty()) {
        const ReaderRequest request = m_queue.front();
        m_queue.pop_front();
        if (m_live.contains(request.ticket))
            readOnce(request);
    }
}

void ReaderPool::dispatch() {
    if (m_state != State::Ready)
        return;
    const bool anyAlive =
        std::any_of(m_readers.begin(), m_readers.end(), [](const Slot& s) { return s.alive(); });
    if (!anyAlive) {
        // Every reader is gone and none could be started again: the one-shot way remains.
        sendQueueOneShot();
        return;
    }
    // Idle readers first, so that a short list is spread over all of them.
    for (const bool idleOnly : {true, false}) {
        for (Slot& slot : m_readers) {
            while (!m_queue.empty() && !m_live.contains(m_queue.front().ticket))
                m_queue.pop_front();
            if (m_queue.empty())
                return;
            StayOpenReader& reader = *slot.reader;
            if (reader.up() && !reader.busy() && (!idleOnly || reader.idle())) {
                reader.send(m_queue.front());
                m_queue.pop_front();
            }
        }
    }
}

void ReaderPool::requeue(std::deque<ReaderRequest> requests) {
    // They go first again, in their order: they were next in line.
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
        m_queue.push_front(std::move(*it));
}

void ReaderPool::readerAnswered(StayOpenReader&, const ReaderRequest& request, const ReadOutcome& outcome) {
    finish(request.ticket, outcome);
    dispatch();
}

void ReaderPool::readerLost(StayOpenReader& reader, std::optional<ReaderRequest> current,
                            std::deque<ReaderRequest> waiting, StayOpenReader::Loss why) {
    requeue(std::move(waiting));
    Slot& slot = slotOf(reader);
    if (current) {
        if (why == StayOpenReader::Loss::TimedOut) {
            finish(current->ticket,
                   ReadOutcome::failure(ReadOutcome::Status::TimedOut,
                                        //: Why a file was not read; %1 is a number of seconds.
                                        tr("not read within %1 s").arg(m_options.timeoutMs / 1000.0)));
        } else if (why == StayOpenReader::Loss::TooLarge) {
            // The one-shot way would only write it all to the disk before giving it up.
            finish(current->ticket, TooLargeOutcome(m_options.reportLimitBytes));
        } else if (m_live.contains(current->ticket)) {
            // The reader died on this file: one more try, the one-shot way.
            readOnce(*current);
        }
        reader.launch();
    } else {
        // It died with nothing in hand: ended from outside. Started again after a pause.
        ++slot.failedStarts;
        restartLater(slot);
    }
    dispatch();
}

void ReaderPool::readOnce(const ReaderRequest& request) {
    if (!m_options.workingFolder || !request.imageTag.isEmpty()) {
        const ReadOutcome failed =
            ReadOutcome::failure(ReadOutcome::Status::Failed, tr("ExifTool could not read it"));
        // Never answered from inside read(): the caller has not noted the ticket yet.
        QMetaObject::invokeMethod(
            this, [this, ticket = request.ticket, failed] { finish(ticket, failed); }, Qt::QueuedConnection);
        return;
    }
    if (!m_oneShotReader) {
        m_oneShotReader = std::make_unique<OneShotReader>(*m_options.workingFolder, ReaderConfiguration(),
                                                          m_options.reportLimitBytes);
        connect(m_oneShotReader.get(), &OneShotReader::fileRead, this, &ReaderPool::finish);
    }
    if (m_tool.isEmpty())
        m_tool = m_options.tool.isEmpty() ? LocateExifTool() : m_options.tool;
    m_oneShot.insert(request.ticket);
    m_oneShotReader->read(request.ticket, request.path, request.allTags, m_tool, m_options.timeoutMs);
}

void ReaderPool::abandon(quint64 ticket) {
    if (!m_live.remove(ticket))
        return;
    for (Slot& slot : m_readers) {
        StayOpenReader& reader = *slot.reader;
        if (reader.current() && reader.current()->ticket == ticket) {
            requeue(reader.abandonCurrent());
            reader.launch();
        }
    }
    if (m_oneShot.remove(ticket))
        m_oneShotReader->abandon(ticket);
    dispatch();
}

void ReaderPool::finish(quint64 ticket, const ReadOutcome& outcome) {
    m_oneShot.remove(ticket);
    if (!m_live.remove(ticket))
        return;
    Q_EMIT fileRead(ticket, outcome);
}

} // namespace glim
