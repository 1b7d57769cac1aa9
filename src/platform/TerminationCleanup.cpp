// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminationCleanup.h"

#include "common/NativeText.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace glim {

namespace {

// Only what a signal handler may touch: fixed buffers, lock-free slots and plain system calls.
std::array<std::atomic<pid_t>, 32> childGroups{};
// Holds the encoded path with its terminating zero; only SetCleanupFolder writes it, and only
// while folderNamed is false.
char folderPath[PATH_MAX];
// Is false while folderPath is rewritten, so a signal that comes in between removes nothing rather
// than a half-written path.
std::atomic<bool> folderNamed{false};

// The folder's entries are read with getdents64 rather than readdir, which may allocate.
struct LinuxDirent64 {
    ino64_t d_ino;
    off64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1]; // runs on to its terminating zero, within d_reclen
};

void removeFolder() {
    if (!folderNamed.load())
        return;
    // With O_NOFOLLOW a link in the folder's place fails to open, so none of its entries are
    // removed and only rmdir is tried.
    const int dir = ::open(folderPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir >= 0) {
        alignas(LinuxDirent64) char buffer[4096];
        for (;;) {
            // Reads batches of entries until getdents64 returns 0 at the end, or less on an error.
            const long n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (long at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + at);
                // Each record's d_reclen takes in its padding, so stepping by it lands on the next
                // entry.
                at += entry->d_reclen;
                // Flag 0 unlinks files only, so a sub-folder stays and the rmdir below then fails.
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    ::unlinkat(dir, entry->d_name, 0);
            }
        }
        ::close(dir);
    }
    ::rmdir(folderPath);
}

void endChildren() {
    for (auto& group : childGroups) {
        // Clearing each slot means a second run, such as atexit after a test's call, does not
        // signal the same group again.
        const pid_t pid = group.exchange(0);
        if (pid > 0)
            ::kill(-pid, SIGKILL);
    }
}

void onTermination(int signal) {
    // Restoring the default and raising again ends the program as the signal itself would.
    RunTerminationCleanup();
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void RunTerminationCleanup() {
    // Children are ended before the folder is emptied.
    endChildren();
    removeFolder();
}

void NoteChildGroup(pid_t group, bool running) {
    for (auto& slot : childGroups) {
        // Reset on each pass because a failed compare_exchange overwrites it. A start takes the
        // first slot holding 0, so with all 32 full it goes unnoted; an end clears only the slot
        // holding that group.
        pid_t expected = running ? 0 : group;
        if (slot.compare_exchange_strong(expected, running ? group : 0))
            return;
    }
}

void SetCleanupFolder(const QString& workingFolder) {
    folderNamed.store(false);
    const QByteArray folder = encodeBytes(workingFolder);
    // A size of at most PATH_MAX - 1 leaves room for the terminating zero; a longer or empty path
    // names no folder.
    if (folder.isEmpty() || folder.size() >= PATH_MAX)
        return;
    std::memcpy(folderPath, folder.constData(), size_t(folder.size()));
    folderPath[folder.size()] = 0;
    folderNamed.store(true);
}

void InstallTerminationCleanup(const QString& workingFolder) {
    SetCleanupFolder(workingFolder);
    // Only the first call installs the handlers; later calls only name the folder again.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::atexit(RunTerminationCleanup);
    struct sigaction action {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE})
        ::sigaction(signal, &action, nullptr);
}

} // namespace glim
