// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ReadOutcome.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <memory>
#include <optional>

namespace glim {

class WarmProcess;
class SteadyAlarm;
class SteadyTime;
class WarmProcessStarter;

/// One file asked of the readers.
struct ReaderRequest {
    quint64 ticket = 0;
    QString path;
    QByteArray line; // the file's line in ExifTool's argument stream
    bool allTags = false;
    QByteArray imageTag; // set: the binary image of that tag instead of the report
};

/// One warm ExifTool (-stay_open), answering the requests written to it in turn.
class StayOpenReader : public QObject {
    Q_OBJECT
public:
    struct Limits {
        /// How long ExifTool may take over one file, from when the file was written to it (or,
        /// for a file written while another was in hand, from when that one was answered); 0:
        /// no limit.
        int fileMs = 60000;
        /// How long starting may take until the first answer.
        int startMs = 30000;
        /// How long one file's report (or its complaints) may grow before the file is given up.
        qint64 reportBytes = MaxReportBytes;
    };

    /// Why a reader went with a request in hand.
    enum class Loss {
        Ended,    ///< the process ended by itself
        TimedOut, ///< ExifTool outlived the file's time limit and was ended
        TooLarge, ///< the report outgrew `Limits::reportBytes` and ExifTool was ended
    };

    /// What the reader tells its owner. The owner may end or launch the reader again from inside
    /// any of these.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void readerStarted(StayOpenReader& reader, bool ok, const QString& version) = 0;
        virtual void readerAnswered(StayOpenReader& reader, const ReaderRequest& request,
                                    const ReadOutcome& outcome) = 0;
        /// The process ended (or was ended, as `why` says) with `current` in hand; `waiting` had
        /// been written to it behind that one and were never answered.
        virtual void readerLost(StayOpenReader& reader, std::optional<ReaderRequest> current,
                                std::deque<ReaderRequest> waiting, Loss why) = 0;
    };

    /// The limits are measured on `time`.
    StayOpenReader(Listener& listener, WarmProcessStarter& starter, QString tool, QByteArray configuration,
                   Limits limits, SteadyTime& time);
    ~StayOpenReader() override;

    /// Starts the process (ending one still running): `readerStarted` follows.
    void launch();
    /// Two requests in flight: ExifTool starts on the next file while we take in the last report.
    bool busy() const { return m_inFlight.size() >= 2; }
    bool idle() const { return m_inFlight.empty(); }
    bool up() const { return m_up; }
    bool starting() const { return m_starting; }
    /// The last start failed because no answer came within the start limit.
    bool startGaveNoAnswer() const { return m_startGaveNoAnswer; }
    /// The request ExifTool is working on now, if any.
    const ReaderRequest* current() const { return m_inFlight.empty() ? nullptr : &m_inFlight.front(); }

    void send(const ReaderRequest& request);
    void setFileLimitMs(int ms) { m_limits.fileMs = ms; }

    /// Asks an idle reader to end by itself; `end` then waits for it a little.
    void askToEnd();
    /// Ends the process and forgets its requests, telling nobody; waits `graceMs` for a reader
    /// asked to end.
    void end(int graceMs);
    /// Ends the process at once without telling the listener, and gives back the requests that
    /// were waiting behind the current one.
    std::deque<ReaderRequest> abandonCurrent();

private:
    void takeInput();
    void settle();
    void settleStart();
    /// Hands on the reply to the first file in flight once it is whole; false while it is not.
    bool takeReply();
    void limitReached();
    void armFileLimit();
    void lose(Loss why);

    Listener& m_listener;
    WarmProcessStarter& m_starter;
    QString m_tool;
    QByteArray m_configuration;
    Limits m_limits;
    std::unique_ptr<WarmProcess> m_process;
    bool m_starting = false;
    bool m_up = false;
    bool m_askedToEnd = false;
    bool m_startGaveNoAnswer = false;
    std::deque<ReaderRequest> m_inFlight;
    QByteArray m_out;
    QByteArray m_err;
    // How much of m_out and m_err has been searched for the current request's markers: a long
    // report arrives in many pieces, and each piece is searched once.
    qsizetype m_outSearched = 0;
    qsizetype m_errSearched = 0;
    SteadyTime& m_time;
    std::unique_ptr<SteadyAlarm> m_limit;
    // Since when the current request has been ExifTool's to work on.
    qint64 m_currentSince = 0;
};

} // namespace glim
