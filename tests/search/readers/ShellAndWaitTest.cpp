// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/readers/ShellAndWait.h"

#include "fakes/FakeServices.h"
#include "platform/ProcessStarter.h"
#include "search/readers/TextFiles.h"
#include "support/Situation.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

using namespace glim;

namespace {

// Builds a command line that runs STANDIN_TOOL with the given arguments after it.
QStringList standin(std::initializer_list<QString> args) {
    return QStringList{STANDIN_TOOL} + QStringList(args);
}

TEST(ShellAndWait, PassesTheExitCodeThrough) {
    QtProcessStarter starter;
    EXPECT_EQ(ShellAndWait(starter, standin({"--exit", "3"})), 3);
    EXPECT_EQ(ShellAndWait(starter, standin({})), 0);
}

TEST(ShellAndWait, AProgramThatCannotStartGivesTheStartError) {
    QtProcessStarter starter;
    // The same value is expected when a real program is missing and when the fake starter is set
    // to fail, so both start failures take one path.
    EXPECT_EQ(ShellAndWait(starter, {"/nonexistent/program"}), -2147221504 + 53);
    test::FakeProcessStarter fake;
    fake.failToStart = true;
    EXPECT_EQ(ShellAndWait(fake, {"x"}), -2147221504 + 53);
}

// The wait blocks its thread: whatever the thread's event loop holds waits until it is over, so
// no second request can start inside the first one's wait.
TEST(ShellAndWait, WaitsWithoutHandlingEvents) {
    QtProcessStarter starter;
    bool handled = false;
    // A zero-delay single shot only runs when this thread's event loop handles events, so
    // `handled` staying false shows the 300 ms wait never handled them.
    QTimer::singleShot(0, [&] { handled = true; });
    ShellAndWait(starter, standin({"--sleep-ms", "300"}));
    EXPECT_FALSE(handled);

    QTemporaryDir dir;
    // Deleting a file that does not exist must not handle queued events either.
    DeleteFileQuiet(dir.filePath("absent"));
    EXPECT_FALSE(handled);
}

TEST(ShellAndWait, ATimeLimitEndsTheChildFromItsStart) {
    QtProcessStarter starter;
    QElapsedTimer timer;
    timer.start();
    // The sleep runs under `/bin/sh`, so the limit has to end a child that is itself waiting on
    // its own child; finishing well under the 30 s sleep shows the 300 ms limit did it.
    EXPECT_EQ(
        ShellAndWait(starter, {"/bin/sh", "-c", QString("'%1' --sleep-ms 30000").arg(STANDIN_TOOL)}, 300),
        TimedOutResult);
    EXPECT_LT(timer.elapsed(), 20000);
    // A child that ends within its limit gives its own exit code.
    EXPECT_EQ(ShellAndWait(starter, standin({"--exit", "4"}), 30000), 4);
}

TEST(ShellAndWait, EndingAllChildrenFromAnotherThreadEndsAWait) {
    QtProcessStarter starter;
    QElapsedTimer timer;
    timer.start();
    // The main thread is blocked inside ShellAndWait, so only this second thread can call `endAll`
    // after 300 ms; it is joined before the time check.
    std::thread ender([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        starter.endAll();
    });
    ShellAndWait(starter, {"/bin/sh", "-c", QString("'%1' --sleep-ms 30000").arg(STANDIN_TOOL)});
    ender.join();
    EXPECT_LT(timer.elapsed(), 20000);
}

struct CreepCase {
    const char* situation;
    int polls, value, items, expected;
};

class CreepTest : public ::testing::TestWithParam<CreepCase> {};

// By these cases, 50 polls show the value unchanged and each further 150 polls adds one step. With
// value 25 and 4 items, a step is 2.5, rounded to 2, so 11 steps give 47. The value stops at 48,
// one step short of 50.
TEST_P(CreepTest, StepsATenthOfAnItemAndStopsShortOfTheNext) {
    EXPECT_EQ(CreepValue(GetParam().polls, GetParam().value, GetParam().items), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CreepTest, ::testing::Values(
    CreepCase{"first display: no step yet",             50,          25, 4,  25},
    CreepCase{"step 2.5 rounds to even 2",              200,         25, 4,  27},
    CreepCase{"eleventh step",                          50 + 150*11, 25, 4,  47},
    CreepCase{"limit one step short of the next item",  50 + 150*12, 25, 4,  48},
    CreepCase{"stays at the limit",                     50 + 150*40, 25, 4,  48},
    CreepCase{"twenty items: the step is 0",            50 + 150*3,  50, 20, 50},
    CreepCase{"one item: the limit lies past the end",  50 + 150*30, 100, 1, 190},
    CreepCase{"step 3.33 rounds to 3",                  50 + 150*2,  33, 3,  39}),
    test::SituationName());
// clang-format on

} // namespace
