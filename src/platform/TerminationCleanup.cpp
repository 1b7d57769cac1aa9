#include "TerminationCleanup.h"

#include "common/NativeText.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace glim {

namespace {

// Only what a signal handler may touch: fixed buffers and lock-free slots.
std::array<std::atomic<pid_t>, 32> childGroups{};
char folderPath[PATH_MAX];
char scriptPath[PATH_MAX];
char dumpPath[PATH_MAX];

void copyPath(char* target, const QByteArray& path) {
    const size_t n = std::min(size_t(path.size()), size_t(PATH_MAX - 1));
    std::memcpy(target, path.constData(), n);
    target[n] = 0;
}

void onTermination(int signal) {
    for (auto& group : childGroups) {
        const pid_t pid = group.load();
        if (pid > 0)
            ::kill(-pid, SIGKILL);
    }
    if (folderPath[0]) {
        ::unlink(scriptPath);
        ::unlink(dumpPath);
        ::rmdir(folderPath);
    }
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void NoteChildGroup(pid_t group, bool running) {
    for (auto& slot : childGroups) {
        pid_t expected = running ? 0 : group;
        if (slot.compare_exchange_strong(expected, running ? group : 0))
            return;
    }
}

void InstallTerminationCleanup(const QString& workingFolder) {
    if (!workingFolder.isEmpty()) {
        const QByteArray folder = encodeBytes(workingFolder);
        copyPath(folderPath, folder);
        copyPath(scriptPath, folder + "/dump.sh");
        copyPath(dumpPath, folder + "/dump.txt");
    }
    struct sigaction action{};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace glim
