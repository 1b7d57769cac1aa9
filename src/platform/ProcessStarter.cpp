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

    void add(pid_t pid) {
        std::lock_guard lock(mutex);
        groups.insert(pid);
        NoteChildGroup(pid, true);
    }
    void remove(pid_t pid) {
        std::lock_guard lock(mutex);
        groups.erase(pid);
        NoteChildGroup(pid, false);
    }
    void killAll() {
        std::lock_guard lock(mutex);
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
        : m_process(std::move(process)), m_registry(std::move(registry)), m_pid(m_process->processId()) {
        m_registry->add(m_pid);
    }

    ~QtChildProcess() override {
        if (m_process->state() != QProcess::NotRunning) {
            ::kill(-m_pid, SIGKILL);
            m_process->waitForFinished(1000);
        }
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
};

} // namespace

QtProcessStarter::QtProcessStarter() : m_registry(std::make_shared<Registry>()) {}

QtProcessStarter::~QtProcessStarter() = default;

std::unique_ptr<ChildProcess> QtProcessStarter::start(const QString& program, const QStringList& arguments) {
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
    return std::make_unique<QtChildProcess>(std::move(process), m_registry);
}

void QtProcessStarter::endAll() {
    m_registry->killAll();
}

} // namespace glim
