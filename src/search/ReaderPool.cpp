/*
 * Reads file metadata through a pool of ExifTool processes kept open with -stay_open, with a
 * single-use run on its own thread as the fallback. enqueue gives each request a ticket, refuses
 * missing or non-regular files and queues the rest. dispatch hands requests to readers that are
 * up, idle ones first, with at most two in flight each. A Reader frames each request with markers
 * and cuts its two output streams at {readyN} and {doneN} to rebuild replies. finish emits
 * fileRead only for tickets still in m_live, so each ticket is answered at most once.
 */
#include "ReaderPool.h"

#include "MetadataDump.h"
#include "TextFiles.h"
#include "WorkingFolder.h"
#include "common/NativeText.h"
#include "platform/ProcessStarter.h"
#include "platform/TerminationCleanup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim {

namespace {

// The configuration reaches ExifTool through a pipe on this descriptor, so no file is needed.
constexpr int ConfigDescriptor = 3;
// How long readers get to end by themselves when the pool goes.
constexpr int EndGraceMs = 500;

// For "done" and ticket 42 this gives "{done42}" and a line break; the version query at start uses
// ticket 0.
QByteArray marker(const char* word, quint64 ticket) {
    return QByteArray("{") + word + QByteArray::number(ticket) + "}\n";
}

// The text after the last complaint's "Error: ", without the path ExifTool repeats.
QString complaintLine(const QByteArray& errors, const QString& path) {
    // Only the last line counts: "Warning: x\nError: File format error - /a/b.jpg" with path
    // "/a/b.jpg" yields "File format error".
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

// An empty report fails with the last complaint, or a fixed text if there was none; a report with
// lines succeeds even when complaints came with it.
ReadOutcome outcomeOfReport(const QByteArray& report, const QByteArray& errors, const QString& path) {
    std::vector<MetadataLine> lines = CutDumpIntoLines(DecodeDumpBytes(report));
    if (lines.empty()) {
        const QString complaint = complaintLine(errors, path);
        return ReadOutcome::failure(ReadOutcome::Status::Failed,
                                    complaint.isEmpty() ? QStringLiteral("ExifTool gave no report")
                                                        : complaint);
    }
    ReadOutcome outcome;
    outcome.lines = std::move(lines);
    return outcome;
}

// A file that is not there or is no regular file never goes to ExifTool: a FIFO or a device
// would keep it waiting for ever.
std::optional<ReadOutcome> refusal(const QString& path) {
    // stat follows symbolic links, so a link to a regular file passes; the errno text becomes the
    // Missing message.
    struct stat info {};
    if (::stat(encodeBytes(path).constData(), &info) != 0)
        return ReadOutcome::failure(ReadOutcome::Status::Missing,
                                    QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(info.st_mode))
        return ReadOutcome::failure(ReadOutcome::Status::NotRegular, QStringLiteral("not a regular file"));
    return std::nullopt;
}

} // namespace

// A path without CR or LF is sent as its own line. One with a line break is escaped behind a
// #[CSTR] prefix so it still fits on one line; "a\nb" becomes #[CSTR]a\nb with a literal
// backslash. Such a path that also holds $ or @ gets no line, and enqueue then reads it the
// one-shot way.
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

// The script first loads the user's own .ExifTool_config from EXIFTOOL_HOME, HOME or the script's
// folder, turning a compile error into a warning. Then, for every @INC folder holding
// Image/ExifTool, it requires each module one or two levels down whose source mentions
// AddCompositeTags, each only once.
QByteArray ReaderConfiguration() {
    return QByteArrayLiteral(
        "# Read by each warm reader before anything else.\n"
        "{\n"
        "    my $home = $ENV{EXIFTOOL_HOME} || $ENV{HOME} || '.';\n"
        "    my $own = \"$home/.ExifTool_config\";\n"
        "    if (not -r $own and $0 =~ m{(.*)[\\\\/]}) { $own = \"$1/.ExifTool_config\"; }\n"
        "    if (-r $own) {\n"
        "        unshift @INC, '.';\n"
        "        eval { require $own };\n"
        "        shift @INC;\n"
        "        $@ and $_ = $@, s/Compilation failed.*//s, warn $_;\n"
        "    }\n"
        "}\n"
        "# Every module that defines Composite tags, found where Perl finds ExifTool's modules.\n"
        "{\n"
        "    my %loaded;\n"
        "    foreach my $dir (@INC) {\n"
        "        next if ref $dir or not -d \"$dir/Image/ExifTool\";\n"
        "        foreach my $file (glob(\"$dir/Image/ExifTool/*.pm\"), glob(\"$dir/Image/ExifTool/*/*.pm\")) "
        "{\n"
        "            open(my $fh, '<', $file) or next;\n"
        "            my $defines = grep { /AddCompositeTags/ } <$fh>;\n"
        "            close $fh;\n"
        "            next unless $defines;\n"
        "            (my $module = substr($file, length($dir) + 1)) =~ s{\\.pm$}{};\n"
        "            $module =~ s{/}{::}g;\n"
        "            next if $loaded{$module}++;\n"
        "            eval \"require $module\";\n"
        "        }\n"
        "    }\n"
        "}\n"
        "1;\n");
}

namespace {

// The user's own configuration, where ExifTool itself looks for it.
QByteArray userConfiguration(const QString& tool) {
    // Follows the same lookup as the script's first block, with the tool's folder as the last
    // place; an unreadable file gives empty bytes. signature hashes these bytes, so editing the
    // user's configuration changes the signature.
    QString home = qEnvironmentVariable("EXIFTOOL_HOME");
    if (home.isEmpty())
        home = qEnvironmentVariable("HOME");
    QFile own(home + QStringLiteral("/.ExifTool_config"));
    if (!own.exists())
        own.setFileName(QFileInfo(tool).absolutePath() + QStringLiteral("/.ExifTool_config"));
    return own.open(QIODevice::ReadOnly) ? own.readAll() : QByteArray();
}

} // namespace

// No normalising: "a/../b" with current folder "/home/u" becomes "/home/u/a/../b".
QString AbsolutePath(const QString& path) {
    if (path.startsWith(u'/'))
        return path;
    return QDir::currentPath() + u'/' + path;
}

// ---------------------------------------------------------------------------------------------

/// One warm ExifTool, answering one request at a time.
class ReaderPool::Reader : public QObject {
public:
    // A timeout counts the request at the front of the reader's queue as timed out.
    explicit Reader(ReaderPool& pool) : m_pool(pool) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { lose(true); });
    }
    ~Reader() override { end(0); }

    /// Two requests in flight: ExifTool starts on the next file while we take in the last report.
    bool busy() const { return m_inFlight.size() >= 2; }
    bool idle() const { return m_inFlight.empty(); }
    bool up() const { return m_up; }
    bool starting() const { return m_starting; }
    /// The request ExifTool is working on now, if any.
    const Request* current() const { return m_inFlight.empty() ? nullptr : &m_inFlight.front(); }

    // Any previous process is ended first. The configuration is written whole into a close-on-exec
    // pipe and its write end closed before the process exists, so the child reads it to end of
    // file through descriptor 3. A pipe or write failure is reported to the pool as a failed
    // start.
    void launch() {
        end(0);
        m_up = false;
        m_out.clear();
        m_err.clear();
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            m_pool.readerStarted(this, false, {});
            return;
        }
        const QByteArray config = ReaderConfiguration();
        const bool written = ::write(fds[1], config.constData(), size_t(config.size())) == config.size();
        ::close(fds[1]);
        if (!written) {
            ::close(fds[0]);
            m_pool.readerStarted(this, false, {});
            return;
        }
        m_process = new QProcess(this);
        m_process->setProgram(m_pool.m_tool);
        m_process->setArguments({QStringLiteral("-config"),
                                 QStringLiteral("/dev/fd/%1").arg(ConfigDescriptor),
                                 QStringLiteral("-stay_open"), QStringLiteral("True"), QStringLiteral("-@"),
                                 QStringLiteral("-")});
        // Runs in the child before exec. The pipe end carries close-on-exec, so it must be made
        // inheritable: cleared in place if it already is descriptor 3, otherwise copied there by
        // dup2, whose copy does not carry the flag.
        const int configFd = fds[0];
        m_process->setChildProcessModifier([configFd] {
            // Its own process group, so that ending it ends whatever it started; and it goes
            // when we go, however we go.
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (configFd == ConfigDescriptor)
                ::fcntl(configFd, F_SETFD, 0);
            else
                ::dup2(configFd, ConfigDescriptor);
        });
        // Both streams feed settle, because a reply is only whole once each has its marker.
        connect(m_process, &QProcess::readyReadStandardOutput, this, &Reader::takeOutput);
        connect(m_process, &QProcess::readyReadStandardError, this, &Reader::takeErrors);
        // Queued: the process object must not be deleted inside its own signal.
        connect(
            m_process, &QProcess::finished, this, [this] { lose(false); }, Qt::QueuedConnection);
        connect(
            m_process, &QProcess::errorOccurred, this,
            [this](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart)
                    lose(false);
            },
            Qt::QueuedConnection);
        // Set before start, so a FailedToStart that arrives later through the queued errorOccurred
        // still counts as a failed start in lose.
        m_starting = true;
        m_process->start();
        ::close(configFd);
        if (m_process->state() == QProcess::NotRunning)
            return; // errorOccurred reports it
        // The pid names the process group that end kills; it is registered with NoteChildGroup
        // here and unregistered in end. The version query that follows puts the version and
        // {ready0} on stdout and {done0} on stderr.
        m_pid = pid_t(m_process->processId());
        NoteChildGroup(m_pid, true);
        // The version query is the first request: its answer says the reader is up.
        m_process->write("-ver\n-echo4\n{done0}\n-execute0\n");
    }

    // The request joins the back of m_inFlight, since ExifTool answers in the order it is asked.
    // The text sent is the report options one per line, "-b" and "-TAG" for an image, the path
    // line, an echo of {doneN} to stderr, and -executeN. For ticket 42 its end is
    // "-echo4\n{done42}\n-execute42\n".
    void send(const Request& request) {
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
        // Only the first request in flight starts the timer; a request behind it gets its full
        // limit when settle restarts the timer after the one before.
        if (m_inFlight.size() == 1 && m_pool.m_options.timeoutMs > 0)
            m_timer.start(m_pool.m_options.timeoutMs);
    }

    /// Asks an idle reader to end by itself; `end` then waits for it a little.
    void askToEnd() {
        // Only a running, started, idle reader is asked, because the closed input must not cut off
        // a request in flight. The flag lets end wait for the exit instead of killing at once.
        if (m_process && m_process->state() == QProcess::Running && m_up && idle()) {
            m_process->write("-stay_open\nFalse\n");
            m_process->closeWriteChannel();
            m_askedToEnd = true;
        }
    }

    /// Ends the process and forgets the request.
    void end(int graceMs) {
        // State is cleared first, so nothing in flight is reported after this.
        m_timer.stop();
        m_inFlight.clear();
        m_out.clear();
        m_err.clear();
        m_up = false;
        if (!m_process)
            return;
        QProcess* process = m_process;
        m_process = nullptr;
        // Disconnecting first keeps the finished and errorOccurred signals caused by the kill
        // below from reaching lose.
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning && m_askedToEnd && graceMs > 0)
            process->waitForFinished(graceMs);
        // Whatever it started goes with it, running or not.
        if (m_pid > 0)
            ::kill(-m_pid, SIGKILL);
        // The negative pid kills the whole group the child made with setpgid, so programs ExifTool
        // started die too.
        if (process->state() != QProcess::NotRunning)
            process->waitForFinished(1000);
        if (m_pid > 0)
            NoteChildGroup(m_pid, false);
        m_pid = 0;
        m_askedToEnd = false;
        // Deleted later, because end can be reached from inside this process's own readyRead
        // handler through settle and the pool.
        process->deleteLater();
    }

    /// Ends the process now, without telling the pool (the pool is ending it on purpose).
    void abandonCurrent() {
        // The requests behind the abandoned one go back to the front of the pool's queue. The
        // abandoned ticket has already left m_live, so it is never answered. The relaunched reader
        // reports through readerStarted, which dispatches.
        std::deque<Request> waiting(m_inFlight.begin() + 1, m_inFlight.end());
        end(0);
        m_pool.requeue(waiting);
        launch();
    }

private:
    void takeOutput() {
        m_out += m_process->readAllStandardOutput();
        settle();
    }
    void takeErrors() {
        m_err += m_process->readAllStandardError();
        settle();
    }

    // A reply is whole once both its report ends in {readyN} and its complaints in {doneN}.
    void settle() {
        // The start reply needs stdout to end exactly in "{ready0}\n" and stderr to hold
        // "{done0}\n". What precedes {ready0} is the version; stderr up to {done0}, such as
        // configuration warnings, is dropped.
        if (m_starting) {
            const QByteArray ready = marker("ready", 0);
            const QByteArray done = marker("done", 0);
            if (!m_out.endsWith(ready) || !m_err.contains(done))
                return;
            m_starting = false;
            m_up = true;
            const QString version = QString::fromUtf8(m_out.chopped(ready.size())).trimmed();
            m_out.clear();
            m_err = m_err.mid(m_err.indexOf(done) + done.size());
            m_pool.readerStarted(this, true, version);
            return;
        }
        // One read can bring several replies, so replies are taken from the front until one is
        // incomplete; only the front can be whole, as replies come in order.
        while (!m_inFlight.empty()) {
            const Request& front = m_inFlight.front();
            // An image's bytes are followed by the marker with no line break between them.
            const qsizetype readyAt = front.imageTag.isEmpty() ? lineAt(m_out, marker("ready", front.ticket))
                                                               : m_out.indexOf(marker("ready", front.ticket));
            // A text report's marker must begin a line, so a report value holding the same text in
            // mid-line does not end the report.
            const QByteArray done = marker("done", front.ticket);
            const qsizetype doneAt = lineAt(m_err, done);
            if (readyAt < 0 || doneAt < 0)
                return;
            // Copied before pop_front, which would leave the reference dangling.
            const Request request = front;
            m_inFlight.pop_front();
            // The bytes before each marker are the reply; the marker itself is removed from the
            // buffer along with them.
            const QByteArray report = m_out.left(readyAt);
            const QByteArray errors = m_err.left(doneAt);
            m_out.remove(0, readyAt + marker("ready", request.ticket).size());
            m_err.remove(0, doneAt + done.size());
            // The finished request's time limit ends; the next one in flight now gets a fresh one.
            m_timer.stop();
            if (!m_inFlight.empty() && m_pool.m_options.timeoutMs > 0)
                m_timer.start(m_pool.m_options.timeoutMs);
            if (request.imageTag.isEmpty()) {
                m_pool.readerDone(this, request, outcomeOfReport(report, errors, request.path));
            } else {
                ReadOutcome outcome;
                outcome.image = report;
                m_pool.readerDone(this, request, outcome);
            }
            if (!m_process)
                return; // the pool ended this reader meanwhile
        }
    }

    // Where a marker stands on a line of its own in `text`, or -1.
    static qsizetype lineAt(const QByteArray& text, const QByteArray& line) {
        // For "x\n{done3}\n" and "{done3}\n" the match of "\n{done3}" is at 1, so the marker
        // starts at 2.
        if (text.startsWith(line))
            return 0;
        const qsizetype at = text.indexOf('\n' + line);
        return at < 0 ? -1 : at + 1;
    }

    void lose(bool timedOut) {
        // The front request is the one ExifTool was working on when it died or timed out; those
        // behind it are only waiting.
        const std::optional<Request> request =
            m_inFlight.empty() ? std::nullopt : std::optional<Request>(m_inFlight.front());
        std::deque<Request> waiting;
        if (!m_inFlight.empty())
            waiting.assign(m_inFlight.begin() + 1, m_inFlight.end());
        // A reader that never came up and had nothing in flight failed to start: the pool is told,
        // and nothing relaunches it here, which keeps a broken tool from looping.
        const bool wasStarting = m_starting || !m_up;
        m_starting = false;
        end(0);
        if (wasStarting && !request) {
            m_pool.readerStarted(this, false, {});
            return;
        }
        // Otherwise the waiting requests go back to the queue. A lost request goes to readerLost,
        // which relaunches; a reader that died idle is relaunched at once.
        m_pool.requeue(waiting);
        if (request)
            m_pool.readerLost(this, *request, timedOut);
        else
            launch();
    }

    // m_pid stays 0 while no process is running, so end kills no group then.
    ReaderPool& m_pool;
    QProcess* m_process = nullptr;
    pid_t m_pid = 0;
    bool m_starting = false;
    bool m_up = false;
    bool m_askedToEnd = false;
    // Front is the request ExifTool is working on; at most two entries, as busy bounds it.
    std::deque<Request> m_inFlight;
    // m_out and m_err hold bytes not yet matched to a reply; launch and end clear them.
    QByteArray m_out;
    QByteArray m_err;
    QTimer m_timer;
};

// ---------------------------------------------------------------------------------------------

/// The one-shot script path, on a thread of its own so that its wait blocks nothing. The thread
/// lives as long as the pool: a child dies with the thread that started it.
class ReaderPool::OneShot : public QObject {
public:
    OneShot(ReaderPool& pool, WorkingFolder& folder) : m_pool(pool), m_folder(folder) {
        m_thread.setObjectName(QStringLiteral("one-shot reader"));
        m_worker.moveToThread(&m_thread);
        m_thread.start();
    }
    ~OneShot() override {
        m_processes.endAll();
        m_thread.quit();
        m_thread.wait();
    }

    // The timer lives on the pool's thread. It acts only if this ticket is the one running on the
    // worker: it marks the ticket and kills the processes, so readOnce returns early.
    void read(const Request& request, const QString& tool, int timeoutMs) {
        QPointer<ReaderPool> pool(&m_pool);
        const quint64 ticket = request.ticket;
        const QString path = request.path;
        const bool allTags = request.allTags;
        auto timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, ticket] {
            if (m_running.load() != ticket)
                return;
            m_timedOut.insert(ticket);
            m_processes.endAll();
        });
        if (timeoutMs > 0)
            timer->start(timeoutMs);
        // The job runs on m_thread. The outcome is posted back to this object's thread, where
        // m_timedOut is read and changed, and reaches the pool only if the pool still exists.
        QMetaObject::invokeMethod(&m_worker, [this, pool, ticket, path, allTags, tool, timer] {
            m_running = ticket;
            ReadOutcome outcome;
            if (!m_folder.isValid()) {
                outcome = ReadOutcome::failure(ReadOutcome::Status::Failed,
                                               QStringLiteral("no working folder in %1: %2")
                                                   .arg(TemporaryFolder(), m_folder.errorString()));
            } else {
                MetadataDump dump(m_processes, m_folder);
                dump.useTool(tool);
                dump.useReportOptions(ReportOptions(allTags));
                outcome = dump.readOnce(path);
            }
            m_running = 0;
            QMetaObject::invokeMethod(this, [this, pool, ticket, outcome, timer] {
                timer->deleteLater();
                ReadOutcome result = outcome;
                // A read ended by the timer reports TimedOut instead of whatever the killed run
                // returned.
                if (m_timedOut.remove(ticket))
                    result = ReadOutcome::failure(ReadOutcome::Status::TimedOut,
                                                  QStringLiteral("not read in time"));
                if (pool)
                    pool->finish(ticket, result);
            });
        });
    }

    void abandonAll() { m_processes.endAll(); }

    // Only the read now running is ended. A queued one still runs, and finish drops its result
    // because the ticket has left m_live.
    void abandon(quint64 ticket) {
        if (m_running.load() == ticket)
            m_processes.endAll();
    }

private:
    ReaderPool& m_pool;
    WorkingFolder& m_folder;
    QThread m_thread;
    QObject m_worker;
    QtProcessStarter m_processes;
    QSet<quint64> m_timedOut;
    // Atomic because the worker writes it while the pool's thread compares it.
    std::atomic<quint64> m_running{0};
};

// ---------------------------------------------------------------------------------------------

ReaderPool::ReaderPool(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {
    qRegisterMetaType<glim::ReadOutcome>();
}

// All readers are asked to end before any is waited for, so they exit side by side and the grace
// period is spent about once. Each end then kills what remains after up to 500 ms.
ReaderPool::~ReaderPool() {
    if (m_probe) {
        m_probe->disconnect(this);
        m_probe->kill();
        m_probe->waitForFinished(1000);
    }
    for (auto& reader : m_readers)
        reader->askToEnd();
    for (auto& reader : m_readers)
        reader->end(EndGraceMs);
    m_readers.clear();
    // Destroying the one-shot reader ends its processes and joins its thread.
    m_oneShot.reset();
}

// Names what reports depend on: the version, the report options and a SHA-256 over both
// configurations. For allTags false it reads "exiftool V; default report; " and the hex digest,
// where V is the version text.
QByteArray ReaderPool::signature(bool allTags) const {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(ReaderConfiguration());
    digest.addData(userConfiguration(m_tool));
    const QByteArray report =
        allTags ? ReportOptions(true).join(u' ').toLatin1() : QByteArrayLiteral("default report");
    return QByteArrayLiteral("exiftool ") + m_version.toUtf8() + "; " + report + "; " +
           digest.result().toHex();
}

// Emits versionKnown at most once per start, whichever of the probe and the readers answers first.
void ReaderPool::announceVersion(bool ok) {
    if (m_versionAnnounced)
        return;
    m_versionAnnounced = true;
    Q_EMIT versionKnown(ok);
}

// Kills every reader and the one-shot read now running; no reader is launched again here.
void ReaderPool::endNow() {
    for (auto& reader : m_readers)
        reader->end(0);
    if (m_oneShot)
        m_oneShot->abandonAll();
}

void ReaderPool::start() {
    // Repeated calls while starting or ready do nothing; after NotStarted or Failed the pool
    // starts over.
    if (m_state == State::Starting || m_state == State::Ready)
        return;
    m_tool = m_options.tool.isEmpty() ? LocateExifTool() : m_options.tool;
    m_state = State::Starting;
    m_version.clear();
    m_versionAnnounced = false;
    m_readers.clear();
    if (m_tool.isEmpty()) {
        m_state = State::Failed;
        // Queued, so that a caller of start or read gets control back before started and
        // versionKnown are emitted.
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
    if (m_probe) {
        m_probe->disconnect(this);
        m_probe->kill();
        m_probe->deleteLater();
    }
    // A quick "-ver" run with empty input. Its answer announces the version early, but only if no
    // reader has reported one already.
    m_probe = new QProcess(this);
    m_probe->setStandardInputFile(QProcess::nullDevice());
    connect(m_probe, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        const QString version = QString::fromUtf8(m_probe->readAllStandardOutput()).trimmed();
        if (code == 0 && status == QProcess::NormalExit && !version.isEmpty() && m_version.isEmpty()) {
            m_version = version;
            announceVersion(true);
        }
    });
    m_probe->start(m_tool, {QStringLiteral("-ver")});
    // A readers option of 0 or less means one reader per ideal thread, and at least one.
    const int count = m_options.readers > 0 ? m_options.readers : std::max(1, QThread::idealThreadCount());
    m_pendingStarts = count;
    // Every reader exists before any launches, because a launch that fails at once calls
    // readerStarted directly, and the last such call looks at all readers.
    for (int i = 0; i < count; ++i)
        m_readers.push_back(std::make_unique<Reader>(*this));
    for (auto& reader : m_readers)
        reader->launch();
}

void ReaderPool::readerStarted(Reader* reader, bool ok, const QString& version) {
    // After starting, a relaunched reader only triggers a dispatch, which also sends the queue the
    // one-shot way when no reader is alive.
    if (m_state != State::Starting) {
        // A reader started anew after a loss takes the next request; when it could not be
        // started, dispatch sends the queue the one-shot way if no reader is left.
        dispatch();
        return;
    }
    Q_UNUSED(reader);
    if (ok && m_version.isEmpty())
        m_version = version;
    if (ok)
        announceVersion(true);
    // The decision waits for the last of the count answers; for 4 readers, the fourth call settles
    // the state.
    if (--m_pendingStarts > 0)
        return;
    bool anyUp = false;
    for (auto& r : m_readers)
        anyUp = anyUp || r->up();
    m_state = anyUp ? State::Ready : State::Failed;
    if (!anyUp) {
        // With no reader up, the pool is Failed, and what was queued meanwhile goes the one-shot
        // way.
        m_readers.clear();
        announceVersion(false);
        // What was asked for meanwhile can only go the one-shot way now.
        sendQueueOneShot();
    }
    Q_EMIT started(anyUp);
    if (anyUp)
        dispatch();
}

quint64 ReaderPool::read(const QString& path, bool allTags) {
    return enqueue(path, allTags, {});
}

quint64 ReaderPool::readImage(const QString& path, const QString& tag) {
    return enqueue(path, false, tag.toLatin1());
}

// The first read also starts the pool. The ticket enters m_live before any answer, and a refused
// file is answered through the queue, so the caller holds the ticket when fileRead arrives.
quint64 ReaderPool::enqueue(const QString& path, bool allTags, const QByteArray& imageTag) {
    if (m_state == State::NotStarted)
        start();
    const quint64 ticket = m_nextTicket++;
    m_live.insert(ticket);
    const QString absolute = AbsolutePath(path);
    if (std::optional<ReadOutcome> refused = refusal(absolute)) {
        QMetaObject::invokeMethod(
            this, [this, ticket, outcome = *refused] { finish(ticket, outcome); }, Qt::QueuedConnection);
        return ticket;
    }
    // The request keeps the path as given, while the argument line carries the absolute path.
    Request request{ticket, path, {}, allTags, imageTag};
    std::optional<QByteArray> line = ArgumentLineFor(encodeBytes(absolute));
    // A path with no argument line, or a pool whose readers all failed, goes the one-shot way.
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
        const Request request = m_queue.front();
        m_queue.pop_front();
        // Abandoned tickets are skipped rather than read.
        if (m_live.contains(request.ticket))
            readOnce(request);
    }
}

void ReaderPool::dispatch() {
    if (m_state != State::Ready)
        return;
    // Counts readers that are up or still starting, so a reader being relaunched keeps requests
    // waiting for it.
    bool anyAlive = false;
    for (auto& reader : m_readers)
        anyAlive = anyAlive || reader->up() || reader->starting();
    if (!anyAlive) {
        // Every reader is gone and none could be started again: the one-shot way remains.
        sendQueueOneShot();
        return;
    }
    // Idle readers first, so that a short list is spread over all of them.
    for (const bool idleOnly : {true, false}) {
        // The first pass fills only idle readers and the second adds a second request to each.
        // With 4 readers and 10 requests, each reader gets one, then one more, and 2 wait for a
        // reply.
        for (auto& reader : m_readers) {
            // Abandoned tickets stay in the queue until they reach its front and are dropped here.
            while (!m_queue.empty() && !m_live.contains(m_queue.front().ticket))
                m_queue.pop_front();
            if (m_queue.empty())
                return;
            if (reader->up() && !reader->busy() && (!idleOnly || reader->idle())) {
                reader->send(m_queue.front());
                m_queue.pop_front();
            }
        }
    }
}

// Walking backwards while pushing to the front keeps their order: [b, c] ahead of [d] gives b, c,
// d.
void ReaderPool::requeue(const std::deque<Request>& requests) {
    // They go first again, in their order: they were next in line.
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
        m_queue.push_front(*it);
}

void ReaderPool::readerDone(Reader*, const Request& request, const ReadOutcome& outcome) {
    finish(request.ticket, outcome);
    dispatch();
}

void ReaderPool::readerLost(Reader* reader, const Request& request, bool timedOut) {
    // A timed-out file gets no second try. A timeout of 2500 ms reads "not read within 2.5 s".
    if (timedOut) {
        finish(request.ticket, ReadOutcome::failure(
                                   ReadOutcome::Status::TimedOut,
                                   QStringLiteral("not read within %1 s").arg(m_options.timeoutMs / 1000.0)));
    } else if (m_live.contains(request.ticket)) {
        // The reader died on this file: one more try, the one-shot way.
        readOnce(request);
    }
    // The relaunch happens even after a retry, and dispatch then hands the queue to the readers
    // still up.
    reader->launch();
    dispatch();
}

void ReaderPool::readOnce(const Request& request) {
    // Images cannot be read the one-shot way, and without a working folder nothing can be.
    if (!m_options.workingFolder || !request.imageTag.isEmpty()) {
        const ReadOutcome failed =
            ReadOutcome::failure(ReadOutcome::Status::Failed, QStringLiteral("ExifTool could not read it"));
        // Never answered from inside read(): the caller has not noted the ticket yet.
        QMetaObject::invokeMethod(
            this, [this, ticket = request.ticket, failed] { finish(ticket, failed); }, Qt::QueuedConnection);
        return;
    }
    // The one-shot reader and its thread are made on first need and kept until the pool goes.
    if (!m_oneShot)
        m_oneShot = std::make_unique<OneShot>(*this, *m_options.workingFolder);
    // A request refused before start set the tool still needs one here.
    if (m_tool.isEmpty())
        m_tool = m_options.tool.isEmpty() ? LocateExifTool() : m_options.tool;
    m_oneShot->read(request, m_tool, m_options.timeoutMs);
}

void ReaderPool::abandon(quint64 ticket) {
    // A ticket already answered or abandoned is left alone.
    if (!m_live.remove(ticket))
        return;
    // A request that a reader is working on is ended by killing and relaunching that reader; a
    // queued one is dropped later by dispatch.
    for (auto& reader : m_readers)
        if (reader->current() && reader->current()->ticket == ticket)
            reader->abandonCurrent();
    if (m_oneShot)
        m_oneShot->abandon(ticket);
    dispatch();
}

void ReaderPool::finish(quint64 ticket, const ReadOutcome& outcome) {
    // Removing the ticket is the test: a second answer, such as a late one-shot result after a
    // timeout, finds it gone and emits nothing.
    if (!m_live.remove(ticket))
        return;
    Q_EMIT fileRead(ticket, outcome);
}

} // namespace glim
