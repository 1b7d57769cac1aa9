// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/WaitDisplay.h"

#include "common/ProgressDisplay.h"
#include "support/Situation.h"

#include <gtest/gtest.h>

using namespace glim;

namespace {

struct WaitRow {
    const char* situation;
    QString shown; // the bar's text when the file is shown
    int ticks;     // told one after the other, from 1
    bool thenIn;   // the file's outcome comes in afterwards
    QString text;  // the bar's text at the end
    int value;     // and its value
};

void PrintTo(const WaitRow& row, std::ostream* os) {
    *os << row.situation;
}

class WaitDisplayTest : public ::testing::TestWithParam<WaitRow> {};

// The second of four files (the bar at 25) is waited for.
TEST_P(WaitDisplayTest, ShowsALongWaitOnTheBar) {
    PlainProgress bar;
    bar.setValue(25);
    bar.setText(GetParam().shown);
    WaitDisplay wait(bar);
    wait.fileShown(4);
    for (int tick = 1; tick <= GetParam().ticks; ++tick)
        wait.waited(tick);
    if (GetParam().thenIn)
        wait.waited(0);
    EXPECT_EQ(bar.text(), GetParam().text);
    EXPECT_EQ(bar.value(), GetParam().value);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, WaitDisplayTest, ::testing::Values(
    WaitRow{"a short wait shows nothing",          "Processing: b.jpg", 49,  false, "Processing: b.jpg", 25},
    WaitRow{"the count starts after 50 ticks",     "Processing: b.jpg", 50,  false, "Processing: b.jpg, Please wait.. 0", 25},
    WaitRow{"the value creeps every 150 ticks",    "Processing: b.jpg", 200, false, "Processing: b.jpg, Please wait.. 150", 27},
    WaitRow{"between creeps the value stays",      "Processing: b.jpg", 349, false, "Processing: b.jpg, Please wait.. 299", 27},
    WaitRow{"the text comes back with the file",   "Processing: b.jpg", 60,  true,  "Processing: b.jpg", 25},
    WaitRow{"an empty text gets no comma",         "",                  53,  false, "Please wait.. 3", 25},
    WaitRow{"an empty text comes back idle",       "",                  60,  true,  "Progress Bar", 25}),
    test::SituationName());
// clang-format on

} // namespace
