// SPDX-License-Identifier: GPL-3.0-or-later
#include "WarmProcess.h"

#include "TerminationCleanup.h"

#include <QProcess>
#include <QScopedValueRollback>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace glim {

namespace {

constexpr int ExtraDescriptor = 3;

class QtWarmProcess final : public WarmProcess {
public:
    QtWarmProcess(const QString& program, const QStringList& arguments, const QByteArray& descriptor3) {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        connect(&m_process, &QProcess::readyReadStandardOutput, this, &QtWarmProcess::arrived);
        connect(&m_process, &QProcess::readyReadStandardError, this, &QtWarmProcess::arrived);
        // Queued: whoever owns us may delete us when told.
        connect(&m_process, &QProcess::finished, this, &WarmProcess::ended, Qt::QueuedConnection);
        connect(
            &m_process, &QProcess::errorOccurred, this,
            [this](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart)
                    Q_EMIT ended();
            },
            Qt::QueuedConnection);

        int extra = -1;
        if (!descriptor3.isEmpty()) {
            // The text fits the pipe's buffer, so it is written before the child starts.
            int fds[2];
            if (::pipe2(fds, O_CLOEXEC) != 0) {
                failLater();
                return;
            }
            const bool written =
                ::write(fds[1], descriptor3.constData(), size_t(descriptor3.size())) == descriptor3.size();
            ::close(fds[1]);
            if (!written) {
                ::close(fds[0]);
                failLater();
                return;
            }
            extra = fds[0];
        }
        m_process.setChildProcessModifier([extra] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (extra == ExtraDescriptor)
                ::fcntl(extra, F_SETFD, 0);
            else if (extra >= 0)
                ::dup2(extra, ExtraDescriptor);
        });
        m_process.start();
        if (extra >= 0)
            ::close(extra);
        if (m_process.state() == QProcess::NotRunning)
            return; // errorOccurred reports it
        m_pid = pid_t(m_process.processId());
        NoteChildGroup(m_pid, true);
    }

    ~QtWarmProcess() override {
        m_process.disconnect(this);
        kill();
        if (m_pid > 0)
            NoteChildGroup(m_pid, false);
    }

    void write(const QByteArray& bytes) override {
        // Written while it is still starting, it is kept until the child can take it.
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write(bytes);
        if (m_process.state() != QProcess::Running)
            return;
        // Into the pipe now, not when the event loop comes round to it: the child's time on it
        // starts here.
        {
            QScopedValueRollback guard(m_draining, true);
            m_process.waitForBytesWritten(0);
        }
        if (std::exchange(m_missed, false))
            QMetaObject::invokeMethod(this, &WarmProcess::readable, Qt::QueuedConnection);
    }

    void closeInput() override { m_process.closeWriteChannel(); }

    QByteArray takeOutput() override {
        drain();
        return m_process.readAllStandardOutput();
    }

    QByteArray takeErrors() override { return m_process.readAllStandardError(); }

    bool waitForEnd(int msecs) override {
        if (m_process.state() == QProcess::NotRunning)
            return true;
        return m_process.waitForFinished(msecs) || m_process.state() == QProcess::NotRunning;
    }

    void kill() override {
        // Whatever it started goes with it, running or not.
        if (m_pid > 0)
            ::kill(-m_pid, SIGKILL);
        if (m_process.state() != QProcess::NotRunning)
            m_process.waitForFinished(1000);
    }

    int exitCode() const override {
        if (m_process.state() != QProcess::NotRunning || m_process.exitStatus() == QProcess::CrashExit ||
            m_pid <= 0)
            return -1;
        return m_process.exitCode();
    }

private:
    void arrived() {
        if (m_draining)
            m_missed = true;
        else
            Q_EMIT readable();
    }

    // Takes into the buffers what waits in the pipes, even while the event loop has not come
    // round to it.
    void drain() {
        if (m_draining || m_process.state() != QProcess::Running)
            return;
        QScopedValueRollback guard(m_draining, true);
        m_process.waitForReadyRead(0);
        m_missed = false; // the caller takes it
    }

    void failLater() { QMetaObject::invokeMethod(this, &WarmProcess::ended, Qt::QueuedConnection); }

    QProcess m_process;
    pid_t m_pid = 0;
    bool m_draining = false;
    bool m_missed = false; // output arrived while draining, not yet told
};

} // namespace

std::unique_ptr<WarmProcess> QtWarmProcessStarter::start(const QString& program, const QStringList& arguments,
                                                         const QByteArray& descriptor3) {
    return std::make_unique<QtWarmProcess>(program, arguments, descriptor3);
}

} // namespace glim
