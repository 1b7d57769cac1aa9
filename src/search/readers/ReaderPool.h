// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReadOutcome.h"
#include "StayOpenReader.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace glim {

class OneShotReader;
class SteadyAlarm;
class SteadyTime;
class WarmProcess;
class WarmProcessStarter;
class WorkingFolder;

/// The line of a warm ExifTool's argument stream that names `pathBytes` (an absolute path), or
/// nothing when that stream cannot carry the name: names with CR or LF go in ExifTool's C-string
/// form, which in turn mangles "$" and "@".
std::optional<QByteArray> ArgumentLineFor(const QByteArray& pathBytes);

/// Reads files' metadata with warm ExifTool processes, one per core, so that no file pays for
/// starting Perl. Requests are answered through `fileRead`, in the order the readers finish.
/// Files the warm readers cannot take, and files a reader died on, are read once more by the
/// one-shot script path in the working folder. A reader that dies is started again.
class ReaderPool : public QObject, private StayOpenReader::Listener {
    Q_OBJECT
public:
    struct Options {
        /// The ExifTool to run; empty: GLIMMERINE_EXIFTOOL or `exiftool` on PATH.
        QString tool;
        /// How many warm readers; 0: one per core.
        int readers = 0;
        /// How long ExifTool may take over one file before it is ended; 0: no limit.
        int timeoutMs = 60000;
        /// Where the one-shot path keeps its script and report; null: no one-shot path.
        WorkingFolder* workingFolder = nullptr;
        /// How long the readers (and the version probe) may take to give their first answer.
        int startLimitMs = 30000;
        /// Starts the warm processes; null: real ones.
        WarmProcessStarter* processes = nullptr;
        /// How long one file's report may grow, on either path, before the file is given up.
        qint64 reportLimitBytes = MaxReportBytes;
        /// What the warm readers' time and start limits are measured on; null: the steady clock.
        SteadyTime* time = nullptr;
    };

    enum class State { NotStarted, Starting, Ready, Failed };

    explicit ReaderPool(Options options, QObject* parent = nullptr);
    /// Asks the readers to end, gives them a moment, then ends what is left.
    ~ReaderPool() override;

    /// Starts the readers in the background (again, after a failure); `started` follows.
    void start();
    State state() const { return m_state; }
    /// The last start failed although ExifTool ran: it gave no answer within the start limit
    /// (something it reads as it starts keeps it waiting, say).
    bool startGaveNoAnswer() const { return m_startGaveNoAnswer; }
    int startLimitMs() const { return m_options.startLimitMs; }
    /// ExifTool's version as it reports it, once started.
    QString toolVersion() const { return m_version; }
    /// What names the readers' reports, once started: the tool's version, the options the files
    /// are read with and a digest of everything else that shapes a report (the configuration in
    /// use, ours and the user's own, the files it loads, ExifTool's optional modules, the time
    /// zone). Reports kept under another signature are not the same reports.
    QByteArray signature(bool allTags = false) const;
    int readerCount() const { return int(m_readers.size()); }
    void setTimeoutMs(int ms);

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
    /// The readers are up (true), or none could be started (false). Ready waits for the version
    /// probe too, so that the signature is whole.
    void started(bool ok);
    /// The tool's version (and so the signature) is known, usually well before the readers are
    /// up: a quick look-up runs beside them. False when the tool cannot be run at all.
    void versionKnown(bool ok);
    void fileRead(quint64 ticket, const glim::ReadOutcome& outcome);

private:
    // One reader's place, and how its starts went.
    struct Slot {
        std::unique_ptr<StayOpenReader> reader;
        int failedStarts = 0; // in a row
        bool restartPending = false;
        bool gaveUp = false;

        bool alive() const { return reader->up() || reader->starting() || restartPending; }
    };

    void readerStarted(StayOpenReader& reader, bool ok, const QString& version) override;
    void readerAnswered(StayOpenReader& reader, const ReaderRequest& request,
                        const ReadOutcome& outcome) override;
    void readerLost(StayOpenReader& reader, std::optional<ReaderRequest> current,
                    std::deque<ReaderRequest> waiting, StayOpenReader::Loss why) override;
    Slot& slotOf(const StayOpenReader& reader);
    void restartLater(Slot& slot);
    void probeEnded();
    void maybeReady();
    void startFailed();
    void dispatch();
    void requeue(std::deque<ReaderRequest> requests);
    void readOnce(const ReaderRequest& request);
    void finish(quint64 ticket, const ReadOutcome& outcome);
    quint64 enqueue(const QString& path, bool allTags, const QByteArray& imageTag);
    void sendQueueOneShot();
    void announceVersion(bool ok);

    Options m_options;
    std::unique_ptr<WarmProcessStarter> m_ownProcesses;
    WarmProcessStarter* m_processes = nullptr;
    QString m_tool;
    State m_state = State::NotStarted;
    QString m_version;
    QByteArray m_environment; // EnvironmentDigest, from the probe
    bool m_versionAnnounced = false;
    bool m_startGaveNoAnswer = false;
    std::unique_ptr<WarmProcess> m_probe;
    std::unique_ptr<SteadyAlarm> m_startLimit;
    std::vector<Slot> m_readers;
    std::deque<ReaderRequest> m_queue;
    quint64 m_nextTicket = 1;
    QSet<quint64> m_live;    // tickets asked for and not yet answered or abandoned
    QSet<quint64> m_oneShot; // of those, the ones the one-shot path has
    std::unique_ptr<OneShotReader> m_oneShotReader;
};

} // namespace glim
