// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for a child process in tests:
//   standin_tool [--sleep-ms N] [--exit N] [ignored arguments...]
// Sleeps, then exits with N.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    int exitCode = 0;
    long sleepMs = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--sleep-ms") == 0)
            sleepMs = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--exit") == 0)
            exitCode = std::atoi(argv[++i]);
    }
    if (sleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
    return exitCode;
}
