// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TerminationCleanup.h"

#include "support/Fixtures.h"
#include "support/Situation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace glim;

namespace {

// How the child process ends: by calling exit or by raising a signal.
enum class End { Exit, Signal };

struct EndingCase {
    const char* situation;
    End how;
    int signal; // for End::Signal
};

class ProgramEnding : public ::testing::TestWithParam<EndingCase> {};

// The cleanup is installed in a child process, which then ends the way the row says; the test
// process keeps its own signal dispositions.
TEST_P(ProgramEnding, RemovesTheWorkingFolderAndEndsAsItWould) {
    // The work folder holds several files, so the cleanup must remove a folder with contents, not
    // just an empty one.
    const EndingCase& c = GetParam();
    QTemporaryDir scratch;
    const QString folder = scratch.filePath("work");
    ASSERT_TRUE(QDir().mkpath(folder));
    test::writeFile(folder + "/dump.sh", "exec true\n");
    test::writeFile(folder + "/dump.txt", "Make : Canon\n");
    test::writeFile(folder + "/reader-1.args", "-stay_open\n");

    // Forking confines the installed handlers and the raised signal to the child, so the test
    // process is not ended or changed.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstallTerminationCleanup();
        SetCleanupFolder(folder); // named after the install, as a folder made on first use is
        if (c.how == End::Exit)
            std::exit(3);
        ::raise(c.signal);
        ::_exit(99); // not reached when the signal ends the program
    }
    // The cleanup must not change how the program ends: exit code 3 is kept, and a signal death
    // stays a death by that same signal rather than turning into an exit.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (c.how == End::Exit) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3);
    } else {
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
    }
    // Only the named folder goes; its parent, the scratch folder, must survive.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(scratch.path()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ProgramEnding, ::testing::Values(
    EndingCase{"normal exit or a lost X connection", End::Exit,   0},
    EndingCase{"terminate signal",                   End::Signal, SIGTERM},
    EndingCase{"interrupt",                          End::Signal, SIGINT},
    EndingCase{"hang up",                            End::Signal, SIGHUP},
    EndingCase{"broken pipe",                        End::Signal, SIGPIPE}),
    test::SituationName());
// clang-format on

TEST(ProgramEnding, ChildrenNotedAsRunningAreEnded) {
    // The first child stands in for the program. It starts a worker in its own process group,
    // notes that group, runs the cleanup directly, and exits 0 only if the worker died from
    // SIGKILL.
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        const pid_t worker = ::fork();
        if (worker == 0) {
            ::setpgid(0, 0);
            ::pause();
            ::_exit(0);
        }
        ::setpgid(worker, worker);
        // setpgid is called in both processes, so the group exists whichever process runs first.
        NoteChildGroup(worker, true);
        RunTerminationCleanup();
        int status = 0;
        ::waitpid(worker, &status, 0);
        ::_exit(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? 0 : 1);
    }
    // Exit status 0 means the worker was killed by SIGKILL; 1 means it ended some other way.
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
