// SPDX-License-Identifier: GPL-3.0-or-later
// The warm readers' replies, deaths and time limits, with processes the test speaks for.
#include "fakes/FakeWarmProcess.h"
#include "fakes/ManualTime.h"
#include "search/readers/ReaderPool.h"
#include "support/Fixtures.h"
#include "support/Situation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace glim;

namespace {

using Status = ReadOutcome::Status;

QByteArray reply(quint64 ticket, const QByteArray& report = "Make                            : Canon\n") {
    return report + "{ready" + QByteArray::number(ticket) + "}\n";
}
QByteArray done(quint64 ticket) {
    return "{done" + QByteArray::number(ticket) + "}\n";
}

class StayOpenReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::writeFile(dir.filePath("a.jpg"), "x");
        test::writeFile(dir.filePath("b.jpg"), "x");
        test::writeFile(dir.filePath("c.jpg"), "x");
    }

    std::unique_ptr<ReaderPool> makePool(int timeoutMs = 0, int startLimitMs = 0,
                                         qint64 reportLimitBytes = MaxReportBytes) {
        ReaderPool::Options options;
        options.reportLimitBytes = reportLimitBytes;
        options.tool = "exiftool";
        options.readers = 1;
        options.timeoutMs = timeoutMs;
        options.startLimitMs = startLimitMs;
        options.processes = &starter;
        options.time = &time;
        auto pool = std::make_unique<ReaderPool>(options);
        QObject::connect(pool.get(), &ReaderPool::fileRead,
                         [this](quint64 ticket, const ReadOutcome& o) { outcomes[ticket] = o; });
        QObject::connect(pool.get(), &ReaderPool::started, [this](bool ok) { started = ok; });
        return pool;
    }

    // The probe and the newest reader answer their first question.
    void bringUp() {
        if (!starter.probes.empty() && starter.probes.back() && starter.probes.back()->running) {
            starter.probes.back()->answer("ExifTool version 12.57\n", "{loaded}\n");
            starter.probes.back()->die(0);
        }
        latest()->answer("12.57\n{ready0}\n", done(0));
        settle();
    }

    test::FakeWarmProcess* latest() { return starter.readers.back(); }

    bool settle(const std::function<bool()>& until = {}, int ms = 10000) {
        QElapsedTimer waited;
        waited.start();
        do {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (until && until())
                return true;
        } while (until && waited.elapsed() < ms);
        return !until;
    }

    QTemporaryDir dir;
    // The limits are reached when the test moves the time on, never by waiting.
    test::ManualTime time;
    test::FakeWarmProcessStarter starter;
    std::map<quint64, ReadOutcome> outcomes;
    std::optional<bool> started;
};

TEST_F(StayOpenReaderTest, RepliesInPiecesAndTwoInFlightAreTakenWhole) {
    auto pool = makePool();
    pool->start();
    bringUp();
    ASSERT_EQ(started, true);
    const quint64 a = pool->read(dir.filePath("a.jpg"));
    const quint64 b = pool->read(dir.filePath("b.jpg"));
    test::FakeWarmProcess* reader = latest();
    // Both are written at once: ExifTool goes on to the next file while we take in a report.
    EXPECT_TRUE(reader->written.contains("-execute" + QByteArray::number(a)));
    EXPECT_TRUE(reader->written.contains("-execute" + QByteArray::number(b)));

    reader->answer("Make              ", "");
    reader->answer("              : Ca", "");
    reader->answer("non\n{rea", done(a));
    EXPECT_TRUE(outcomes.empty());
    // The rest of a's reply and the start of b's arrive together; b's complaints come first.
    reader->answer("dy" + QByteArray::number(a) + "}\nCamera Model Name : EOS\n", "Warning: odd\n" + done(b));
    ASSERT_EQ(outcomes.count(a), 1u);
    EXPECT_EQ(outcomes[a].lines, (std::vector<MetadataLine>{{"Make", "Canon"}}));
    EXPECT_EQ(outcomes.count(b), 0u);
    reader->answer("{ready" + QByteArray::number(b) + "}\n");
    ASSERT_EQ(outcomes.count(b), 1u);
    EXPECT_EQ(outcomes[b].lines, (std::vector<MetadataLine>{{"Camera Model Name", "EOS"}}));
}

TEST_F(StayOpenReaderTest, AReaderThatDiesMidReplyIsStartedAgainAndOnlyItsFileIsGivenUp) {
    auto pool = makePool(); // no working folder: the one-shot retry fails at once
    pool->start();
    bringUp();
    const quint64 a = pool->read(dir.filePath("a.jpg"));
    const quint64 b = pool->read(dir.filePath("b.jpg"));
    const quint64 c = pool->read(dir.filePath("c.jpg"));
    latest()->answer("Make : Can");
    latest()->die();
    ASSERT_TRUE(settle([&] { return starter.readers.size() == 2; }));
    bringUp();
    // b and c were waiting: they go to the new reader, in their order, and are read there.
    EXPECT_TRUE(latest()->written.contains("b.jpg"));
    EXPECT_FALSE(latest()->written.contains("a.jpg"));
    latest()->answer(reply(b) + reply(c), done(b) + done(c));
    ASSERT_TRUE(settle([&] { return outcomes.size() == 3; }));
    EXPECT_EQ(outcomes[a].status, Status::Failed);
    EXPECT_EQ(outcomes[b].status, Status::Read);
    EXPECT_EQ(outcomes[c].status, Status::Read);
}

TEST_F(StayOpenReaderTest, AReaderLostWhileStartingIsStartedAgainAfterAPause) {
    auto pool = makePool();
    pool->start();
    const quint64 a = pool->read(dir.filePath("a.jpg"));
    latest()->die();
    ASSERT_TRUE(settle([&] { return starter.readers.size() == 2; }));
    latest()->die();
    ASSERT_TRUE(settle([&] { return starter.readers.size() == 3; }));
    bringUp();
    EXPECT_EQ(started, true);
    ASSERT_TRUE(latest()->written.contains("a.jpg"));
    latest()->answer(reply(a), done(a));
    EXPECT_EQ(outcomes[a].status, Status::Read);
}

TEST_F(StayOpenReaderTest, AReaderThatKeepsDyingAtStartIsGivenUpAndTheStartFails) {
    auto pool = makePool();
    pool->start();
    for (size_t deaths = 1; deaths < 10 && !started; ++deaths) {
        latest()->die();
        settle([&] { return starter.readers.size() > deaths || started.has_value(); });
    }
    EXPECT_EQ(started, false);
    EXPECT_LE(starter.readers.size(), 5u);
    EXPECT_EQ(pool->state(), ReaderPool::State::Failed);
}

TEST_F(StayOpenReaderTest, ReadersThatNeverAnswerAtStartFailWithinTheStartLimit) {
    // clang-format off
    for (const QByteArray& firstAnswer : {QByteArray(), QByteArray("garbage\n")}) {
        // clang-format on
        started.reset();
        auto pool = makePool(0, 300);
        pool->start();
        starter.probes.back()->answer("ExifTool version 12.57\n");
        starter.probes.back()->die(0);
        const QPointer<test::FakeWarmProcess> reader = latest();
        const size_t readers = starter.readers.size();
        reader->answer(firstAnswer, firstAnswer);
        time.advance(300);
        ASSERT_TRUE(settle([&] { return started.has_value(); }, 20000)) << firstAnswer.toStdString();
        EXPECT_EQ(started, false);
        settle({}, 0);
        EXPECT_EQ(starter.readers.size(), readers) << "a reader that gave no answer is not tried again";
        EXPECT_TRUE(!reader || !reader->running) << "ended, not left behind";
    }
}

// The event loop was busy past the file's limit while the answer already waited in the pipe:
// the answer counts.
TEST_F(StayOpenReaderTest, AnAnswerWaitingWhenTheLimitFiresCounts) {
    auto pool = makePool(200);
    pool->start();
    bringUp();
    const quint64 a = pool->read(dir.filePath("a.jpg"));
    const quint64 b = pool->read(dir.filePath("b.jpg"));
    latest()->answer(reply(a), done(a), false); // in the pipe, not yet seen
    time.advance(400);
    ASSERT_TRUE(settle([&] { return outcomes.count(a); }));
    EXPECT_EQ(outcomes[a].status, Status::Read);
    // b's time started when a was answered; it gets its own whole limit and then is ended.
    time.advance(199);
    settle({}, 0);
    EXPECT_EQ(outcomes.count(b), 0u) << "ended before its limit";
    time.advance(1);
    ASSERT_TRUE(settle([&] { return outcomes.count(b); }));
    EXPECT_EQ(outcomes[b].status, Status::TimedOut);
}

TEST_F(StayOpenReaderTest, ExifToolsErrorAboutOpeningOrReadingTheFileIsAFailure) {
    auto pool = makePool();
    pool->start();
    bringUp();
    const quint64 a = pool->read(dir.filePath("a.jpg"));
    const quint64 b = pool->read(dir.filePath("b.jpg"));
    latest()->answer(reply(a, "File Name                       : a.jpg\n"
                              "Error                           : Error opening file\n") +
                         reply(b, "File Name                       : b.jpg\n"
                                  "Error                           : Error reading file\n"),
                     done(a) + done(b));
    EXPECT_EQ(outcomes[a].status, Status::Failed);
    EXPECT_EQ(outcomes[a].problem, "permission denied");
    EXPECT_EQ(outcomes[b].status, Status::Failed);
}

// A long report comes in many pieces, and each piece is searched only once for the marker: the
// marker is found wherever the pieces cut it, and only on a line of its own.
TEST_F(StayOpenReaderTest, TheMarkerIsFoundWhereverThePiecesCutIt) {
    auto pool = makePool();
    pool->start();
    bringUp();
    for (const bool emptyReport : {false, true}) {
        for (int cut = 1; cut <= 14; ++cut) {
            const quint64 ticket = pool->read(dir.filePath("a.jpg"));
            const QByteArray marker = "{ready" + QByteArray::number(ticket) + "}\n";
            // The marker's text inside a line is no marker.
            const QByteArray report = emptyReport ? QByteArray() : "Comment : x" + marker + "Make : Canon\n";
            const QByteArray whole = report + marker;
            const QByteArray errors = done(ticket);
            const qsizetype outputCut = std::max<qsizetype>(1, whole.size() - cut);
            const qsizetype errorsCut = cut % errors.size();
            latest()->answer(whole.left(outputCut), errors.left(errorsCut));
            EXPECT_EQ(outcomes.count(ticket), 0u) << "cut " << cut;
            latest()->answer(whole.mid(outputCut), errors.mid(errorsCut));
            ASSERT_EQ(outcomes.count(ticket), 1u) << "cut " << cut << (emptyReport ? ", empty report" : "");
            const std::vector<MetadataLine> expected =
                emptyReport
                    ? std::vector<MetadataLine>{}
                    : std::vector<MetadataLine>{{"Comment", "x" + marker.chopped(1)}, {"Make", "Canon"}};
            EXPECT_EQ(outcomes[ticket].lines, expected) << "cut " << cut;
        }
    }
}

// What ExifTool sends for a file whose report (or whose complaints) run past the reader's bound.
struct TooLargeCase {
    const char* situation;
    QByteArray output; // before the marker
    QByteArray errors; // before the marker
    bool markerComes;  // the reply ends; otherwise ExifTool is still writing when it is given up
};

class TooLargeReplies : public StayOpenReaderTest, public ::testing::WithParamInterface<TooLargeCase> {};

constexpr qint64 TestLimit = 1000;
const QByteArray LongLine = "Comment                         : " + QByteArray(1000, 'x') + "\n";

TEST_P(TooLargeReplies, GiveUpOnlyThatFileAndStartTheReaderAgain) {
    const TooLargeCase& c = GetParam();
    auto pool = makePool(0, 0, TestLimit);
    pool->start();
    bringUp();
    const quint64 a = pool->read(dir.filePath("a.jpg"));
    const quint64 b = pool->read(dir.filePath("b.jpg"));
    // In pieces, as a pipe gives it, for as long as the reader is there to take them.
    const QPointer<test::FakeWarmProcess> first = latest();
    for (qsizetype at = 0; at < std::max(c.output.size(), c.errors.size()) && first && first->running;
         at += 256)
        first->answer(c.output.mid(at, 256), c.errors.mid(at, 256));
    if (c.markerComes && first && first->running)
        first->answer("{ready" + QByteArray::number(a) + "}\n", done(a));
    ASSERT_TRUE(settle([&] { return outcomes.count(a) == 1; }));
    EXPECT_EQ(outcomes[a].status, Status::Failed);
    EXPECT_EQ(outcomes[a].problem, "too large to read: its report runs past 1000 bytes");
    // The reader was ended and a new one started; b, which waited behind a, is read there.
    ASSERT_TRUE(settle([&] { return starter.readers.size() == 2; }));
    EXPECT_FALSE(starter.readers.front() && starter.readers.front()->running);
    bringUp();
    ASSERT_TRUE(latest()->written.contains("b.jpg"));
    latest()->answer(reply(b), done(b));
    ASSERT_TRUE(settle([&] { return outcomes.count(b) == 1; }));
    EXPECT_EQ(outcomes[b].status, Status::Read);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TooLargeReplies, ::testing::Values(
    TooLargeCase{"a report still growing past the bound", LongLine + LongLine, {},             false},
    TooLargeCase{"a whole report past the bound",         LongLine,            {},             true},
    TooLargeCase{"complaints past the bound",             {},                  LongLine,       false}),
    test::SituationName());
// clang-format on

// A report of exactly the bound is read.
TEST_F(StayOpenReaderTest, AReportOfExactlyTheBoundIsRead) {
    auto pool = makePool(0, 0, TestLimit);
    pool->start();
    bringUp();
    const quint64 a = pool->read(dir.filePath("a.jpg"));
    QByteArray report = "Comment : ";
    report += QByteArray(TestLimit - report.size() - 1, 'x') + "\n";
    ASSERT_EQ(report.size(), TestLimit);
    latest()->answer(reply(a, report), done(a));
    ASSERT_EQ(outcomes.count(a), 1u);
    EXPECT_EQ(outcomes[a].status, Status::Read) << outcomes[a].problem.toStdString();
}

} // namespace
