// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessStarter.h"

#include <gtest/gtest.h>

using namespace glim;

namespace {

// endAll() is the last word: what runs is ended, and what would start after it never does, so
// that a thread about to start a child cannot slip one past it.
TEST(QtProcessStarterTest, EndAllEndsWhatRunsAndStartsNothingMore) {
    QtProcessStarter starter;
    std::unique_ptr<ChildProcess> sleeper = starter.start(QStringLiteral("sleep"), {QStringLiteral("1000")});
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->waitForFinished(0));
    starter.endAll();
    EXPECT_TRUE(sleeper->waitForFinished(-1));
    EXPECT_EQ(starter.start(QStringLiteral("true"), {}), nullptr);
}

} // namespace
