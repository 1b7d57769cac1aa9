// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/CacheLookAhead.h"
#include "search/MatchWorker.h"
#include "search/cache/MetadataCache.h"
#include "support/Fixtures.h"
#include "support/Situation.h"

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace glim;

namespace {

// Destroyed inside a value that costs the engine a while, the matcher lets go at once and says
// so once; whatever it had not finished is never delivered.
TEST(MatchWorkerTeardown, DestroyedInsideACostlyValueItRetiresOnce) {
    MatchJob job;
    for (int i = 0; i < 200; ++i)
        job.lines.push_back({QStringLiteral("Note"), QString(30, u'a') + QStringLiteral(" a b c d e f!")});
    std::atomic<int> delivered = 0, retired = 0;
    auto worker = std::make_unique<MatchWorker>(
        MatchRule::compile(test::BacktrackingPattern, {.regularExpression = true}), false, nullptr,
        QByteArray(), [&](std::vector<MatchedFile> batch) { delivered += int(batch.size()); },
        [&] { ++retired; });
    worker->submit({std::move(job)});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    worker.reset();
    EXPECT_EQ(retired, 1);
    EXPECT_EQ(delivered, 0);
}

struct LookAheadRow {
    const char* situation;
    bool afterFirstSlice; // destroyed once the first slice is out, or at once
};

void PrintTo(const LookAheadRow& row, std::ostream* os) {
    *os << row.situation;
}

class LookAheadTeardown : public ::testing::TestWithParam<LookAheadRow> {};

// The look-ahead destroyed while its threads stat and search, or while they wait for the run to
// catch up, stops both; it never got further ahead than it may.
TEST_P(LookAheadTeardown, StopsItsThreadsWithinItsBound) {
    QTemporaryDir dir;
    auto cache = MetadataCache::open(dir.path());
    ASSERT_NE(cache, nullptr);
    QStringList paths;
    for (int i = 0; i < 20000; ++i)
        paths << dir.filePath(QStringLiteral("missing%1.jpg").arg(i));
    std::atomic<int> slices = 0;
    auto lookAhead =
        std::make_unique<CacheLookAhead>(*cache, QByteArray("signature"), paths, false, Prefilter{},
                                         [&](std::shared_ptr<LookedUpSlice>) { ++slices; });
    if (GetParam().afterFirstSlice) {
        while (slices == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    lookAhead.reset();
    EXPECT_LE(slices, CacheLookAhead::Ahead / CacheLookAhead::Slice);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, LookAheadTeardown, ::testing::Values(
    LookAheadRow{"destroyed during its look-up",           false},
    LookAheadRow{"destroyed while waiting to fetch ahead", true}),
    test::SituationName());
// clang-format on

} // namespace
