// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessStarter.h"

#include "TerminationCleanup.h"

#include <QProcess>
#include <mutex>
#include <set>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace glim {

struct QtProcessStarter::Registry {
    std::mutex mutex;
    std::set<pid_t> groups;
    // Set by killAll(): from then on a child is ended as soon as it is known, and none starts.
    bool closed = false;

    bool isClosed() {
        std::lock_guard lock(mutex);
        return closed;
    }
    /// False when the registry was closed meanwhile: the child is ended then, as killAll() would.
    bool add(pid_t pid) {
        std::lock_guard lock(mutex);
        if (closed) {
            ::kill(-pid, SIGKILL);
            return false;
        }
        groups.insert(pid);
        NoteChildGroup(pid, true);
        return true;
    }
    void remove(pid_t pid) {
        std::lock_guard lock(mutex);
        groups.erase(pid);
        NoteChildGroup(pid, false);
    }
    void killAll() {
        std::lock_guard lock(mutex);
        closed = true;
        for (pid_t pid : groups) {
            ::kill(-pid, SIGKILL);
            NoteChildGroup(pid, false);
        }
        groups.clear();
    }
};

namespace {

class QtChildProcess final : public ChildProcess {
public:
    QtChildProcess(std::unique_ptr<QProcess> process, std::shared_ptr<QtProcessStarter::Registry> registry)
        : m_process(std::move(process)), m_registry(std::move(registry)), m_pid(m_process->processId()),
          m_registered(m_registry->add(m_pid)) {}

    ~QtChildProcess() override {
        if (m_process->state() != QProcess::NotRunning) {
            ::kill(-m_pid, SIGKILL);
            m_process->waitForFinished(1000);
        }
        if (m_registered)
            m_registry->remove(m_pid);
    }

    bool waitForFinished(int msecs) override {
        if (m_process->state() == QProcess::NotRunning)
            return true;
        return m_process->waitForFinished(msecs) || m_process->state() == QProcess::NotRunning;
    }

    int exitCode() const override {
        if (m_process->exitStatus() == QProcess::CrashExit)
            return 128 + SIGKILL;
        return m_process->exitCode();
    }

private:
    std::unique_ptr<QProcess> m_process;
    std::shared_ptr<QtProcessStarter::Registry> m_registry;
    qint64 m_pid;
    bool m_registered;
};

} // namespace

QtProcessStarter::QtProcessStarter() : m_registry(std::make_shared<Registry>()) {}

QtProcessStarter::~QtProcessStarter() = default;

std::unique_ptr<ChildProcess> QtProcessStarter::start(const QString& program, const QStringList& arguments) {
    if (m_registry->isClosed())
        return nullptr;
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    // The child's report goes where its script sends it; its complaints reach our own error output.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process->start(QIODevice::ReadOnly);
    if (!process->waitForStarted(-1))
        return nullptr;
    // endAll() may have come while the child started: it is ended then, and not handed out.
    auto child = std::make_unique<QtChildProcess>(std::move(process), m_registry);
    if (m_registry->isClosed())
        return nullptr;
    return child;
}

void QtProcessStarter::endAll() {
    m_registry->killAll();
}

} // namespace glim
