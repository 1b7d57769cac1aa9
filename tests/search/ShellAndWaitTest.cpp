/*
 * Tests ShellAndWait, which starts a program through a process starter, waits for it to end and
 * returns its exit code, showing progress on an optional display while it waits. Real runs use the
 * STANDIN_TOOL program, told to exit with a code or to sleep, and a recording display that keeps
 * every text and value in order. CreepValue's arithmetic is checked case by case, window styles
 * through a fake starter that keeps each request, and ending every child through a timer.
 */
#include "search/ShellAndWait.h"

#include "common/ProgressDisplay.h"
#include "fakes/FakeServices.h"
#include "platform/ProcessStarter.h"
#include "support/Situation.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace glim;

namespace {

/// Remembers every value and text the wait shows.
class RecordingProgress final : public ProgressDisplay {
public:
    int value() const override { return m_value; }
    void setValue(double v) override {
        // int() truncates, and every value is appended, so tests can check each step in order.
        m_value = int(v);
        values.push_back(m_value);
    }
    QString text() const override { return m_text; }
    void setText(const QString& t) override {
        m_text = t;
        texts << t;
    }

    std::vector<int> values;
    QStringList texts;

private:
    int m_value = 0;
    QString m_text;
};

QStringList standin(std::initializer_list<QString> args) {
    // The program path comes first, then the arguments as given.
    return QStringList{STANDIN_TOOL} + QStringList(args);
}

TEST(ShellAndWait, PassesTheExitCodeThrough) {
    QtProcessStarter starter;
    EXPECT_EQ(ShellAndWait(starter, standin({"--exit", "3"}), 0, nullptr, {}, 0, 1), 3);
    EXPECT_EQ(ShellAndWait(starter, standin({}), 0, nullptr, {}, 0, 1), 0);
}

TEST(ShellAndWait, StartFailureLeavesTheBarAlone) {
    QtProcessStarter starter;
    RecordingProgress bar;
    EXPECT_EQ(ShellAndWait(starter, {"/nonexistent/program"}, 0, &bar, "Processing: a.jpg", 25, 4),
              -2147221504 + 53);
    EXPECT_TRUE(bar.texts.isEmpty());
    EXPECT_TRUE(bar.values.empty());
}

TEST(ShellAndWait, QuickChildOnlyPutsTheTextBack) {
    QtProcessStarter starter;
    RecordingProgress bar;
    ShellAndWait(starter, standin({}), 0, &bar, "Processing: a.jpg", 25, 4);
    // The child ends before any wait text is due, so the display only gets its own text back.
    EXPECT_EQ(bar.texts, QStringList{"Processing: a.jpg"});
    EXPECT_TRUE(bar.values.empty());
}

TEST(ShellAndWait, LongWaitShowsPleaseWaitAndCreeps) {
    QtProcessStarter starter;
    RecordingProgress bar;
    // With 1 ms polls, a 600 ms child runs through a few hundred polls.
    ShellAndWait(starter, standin({"--sleep-ms", "600"}), 0, &bar, "Processing: a.jpg", 25, 4, 1);
    ASSERT_GE(bar.texts.size(), 3);
    EXPECT_EQ(bar.texts[0], "Processing: a.jpg, Please wait.. 0");
    EXPECT_EQ(bar.texts[1], "Processing: a.jpg, Please wait.. 1");
    EXPECT_EQ(bar.texts.back(), "Processing: a.jpg");
    ASSERT_FALSE(bar.values.empty());
    EXPECT_EQ(bar.values[0], 25);
    // The first value is the starting 25, and each later one is 2 higher (a tenth of 25, rounded).
    // At i=12 that gives 49, which is capped at 48, one step short of 50.
    for (size_t i = 1; i < bar.values.size(); ++i)
        EXPECT_EQ(bar.values[i], std::min(25 + 2 * int(i), 48));
}

TEST(ShellAndWait, EmptyProgressTextEndsWithTheIdleText) {
    QtProcessStarter starter;
    RecordingProgress bar;
    ShellAndWait(starter, standin({"--sleep-ms", "300"}), 0, &bar, "", 0, 1, 1);
    ASSERT_GE(bar.texts.size(), 2);
    EXPECT_EQ(bar.texts[0], "Please wait.. 0");
    // With empty progress text, the wait text stands alone, and the display ends on this idle
    // text.
    EXPECT_EQ(bar.texts.back(), "Progress Bar");
}

struct CreepCase {
    const char* situation;
    int polls, value, items, expected;
};

class CreepTest : public ::testing::TestWithParam<CreepCase> {};

TEST_P(CreepTest, StepsATenthOfAnItemAndStopsShortOfTheNext) {
    // The cases expect the first step after 50 polls and one more every 150. For 4 items from 25,
    // a step is 2.5, which rounds to even 2: 200 polls gives 27.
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

TEST(ShellAndWait, WindowStyleIsSettled) {
    // Keeps each request instead of starting a process.
    test::FakeProcessStarter starter;
    for (int style : {7, -1})
        ShellAndWait(starter, {"x"}, style, nullptr, {}, 0, 1);
    ShellAndWait(starter, {"x"}, std::nullopt, nullptr, {}, 0, 1);
    ShellAndWait(starter, {"x"}, 0, nullptr, {}, 0, 1);
    ASSERT_EQ(starter.requests.size(), 4u);
    // Styles 7, -1 and none all settle on 6, while 0 is passed through as it stands.
    EXPECT_EQ(starter.requests[0].windowStyle, 6);
    EXPECT_EQ(starter.requests[1].windowStyle, 6);
    EXPECT_EQ(starter.requests[2].windowStyle, 6);
    EXPECT_EQ(starter.requests[3].windowStyle, 0);
}

TEST(ShellAndWait, EndingAllChildrenEndsAWait) {
    QtProcessStarter starter;
    QElapsedTimer timer;
    timer.start();
    // The timer can only fire if ShellAndWait handles Qt events while it waits.
    QTimer::singleShot(100, [&] { starter.endAll(); });
    // The shell runs the tool as its own child, so ending the children has to reach past it.
    ShellAndWait(starter, {"/bin/sh", "-c", QString("'%1' --sleep-ms 20000").arg(STANDIN_TOOL)}, 0, nullptr,
                 {}, 0, 1);
    // Well under the tool's 20000 ms sleep, so the wait must have ended early.
    EXPECT_LT(timer.elapsed(), 10000);
}

} // namespace
