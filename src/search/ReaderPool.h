#pragma once

#include "ReadOutcome.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class QProcess;
class QThread;

namespace glim {

class WorkingFolder;

/// The line of a warm ExifTool's argument stream that names `pathBytes` (an absolute path), or
/// nothing when that stream cannot carry the name: names with CR or LF go in ExifTool's C-string
/// form, which in turn mangles "$" and "@".
std::optional<QByteArray> ArgumentLineFor(const QByteArray& pathBytes);

/// The Perl configuration every warm reader starts with: the user's own ExifTool configuration,
/// where ExifTool itself would look for it, then every module that defines Composite tags. The
/// order of a report's Composite lines follows the Composite definitions loaded so far; with all
/// of them loaded up front it no longer depends on the files read before. (Loading every tag
/// table would do the same at twice the start-up cost.)
QByteArray ReaderConfiguration();

/// The absolute form of a path (relative ones are taken from the current folder), bytes kept.
QString AbsolutePath(const QString& path);

/// Reads files' metadata with warm ExifTool processes, one per core, so that no file pays for
/// starting Perl. Requests are answered through `fileRead`, in the order the readers finish.
/// Files the warm readers cannot take, and files a reader died on, are read once more by the
/// one-shot script path in the working folder.
class ReaderPool : public QObject {
    Q_OBJECT
public:
    struct Options {
        /// The ExifTool to run; empty: GLIMMERINE_EXIFTOOL or `exiftool` on PATH.
        QString tool;
        /// How many warm readers; 0: one per core.
        int readers = 0;
        /// How long one file may take before its reader is ended; 0: no limit.
        int timeoutMs = 60000;
        /// Where the one-shot path keeps its script and report; null: no one-shot path.
        WorkingFolder* workingFolder = nullptr;
    };

    enum class State { NotStarted, Starting, Ready, Failed };

    explicit ReaderPool(Options options, QObject* parent = nullptr);
    /// Asks the readers to end, gives them a moment, then ends what is left.
    ~ReaderPool() override;

    /// Starts the readers in the background (again, after a failure); `started` follows.
    void start();
    State state() const { return m_state; }
    /// ExifTool's version as it reports it, once started.
    QString toolVersion() const { return m_version; }
    /// What names the readers' reports, once started: the tool's version, the options the files
    /// are read with and a digest of the configuration in use (ours and the user's own). Reports
    /// kept under another signature are not the same reports.
    QByteArray signature(bool allTags = false) const;
    int readerCount() const { return int(m_readers.size()); }
    void setTimeoutMs(int ms) { m_options.timeoutMs = ms; }

    /// Ends every reader at once (the program is ending without unwinding).
    void endNow();

    /// Queues one file; its outcome comes through `fileRead` with the returned ticket.
    quint64 read(const QString& path, bool allTags = false);
    /// Queues the extraction of an image ExifTool finds in the file (`tag`: "PreviewImage",
    /// "ThumbnailImage", "JpgFromRaw"...); its bytes come through `fileRead` in `image`. Never
    /// goes the one-shot way: a preview is not worth a second try.
    quint64 readImage(const QString& path, const QString& tag);
    /// Forgets a request. A reader busy with it is ended and started anew, so a file ExifTool
    /// hangs on never holds anything up.
    void abandon(quint64 ticket);

Q_SIGNALS:
    void started(bool ok);
    /// The tool's version (and so the signature) is known, usually well before the readers are
    /// up: a quick look-up runs beside them. False when the tool cannot be run at all.
    void versionKnown(bool ok);
    void fileRead(quint64 ticket, const glim::ReadOutcome& outcome);

private:
    class Reader;
    class OneShot;
    friend class Reader;
    struct Request {
        quint64 ticket = 0;
        QString path;
        QByteArray line;
        bool allTags = false;
        QByteArray imageTag; // set: the binary image of that tag instead of the report
    };

    void readerStarted(Reader* reader, bool ok, const QString& version);
    void readerDone(Reader* reader, const Request& request, const ReadOutcome& outcome);
    void readerLost(Reader* reader, const Request& request, bool timedOut);
    void dispatch();
    void requeue(const std::deque<Request>& requests);
    void readOnce(const Request& request);
    void finish(quint64 ticket, const ReadOutcome& outcome);
    quint64 enqueue(const QString& path, bool allTags, const QByteArray& imageTag);
    void sendQueueOneShot();
    void announceVersion(bool ok);

    Options m_options;
    QString m_tool;
    QByteArray m_configPath;
    State m_state = State::NotStarted;
    QString m_version;
    bool m_versionAnnounced = false;
    QProcess* m_probe = nullptr;
    int m_pendingStarts = 0;
    std::vector<std::unique_ptr<Reader>> m_readers;
    std::deque<Request> m_queue;
    quint64 m_nextTicket = 1;
    QSet<quint64> m_live; // tickets asked for and not yet answered or abandoned
    std::unique_ptr<OneShot> m_oneShot;
};

} // namespace glim
