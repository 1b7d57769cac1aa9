// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/readers/OneShotReader.h"

#include "search/readers/ReaderPool.h"
#include "search/readers/WorkingFolder.h"
#include "support/Fixtures.h"
#include "support/Situation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

using namespace glim;

namespace {

struct TeardownRow {
    const char* situation;
    bool throughPool;    // the reader is the pool's one-shot path
    bool childIsRunning; // destroyed once its ExifTool runs, or as soon as the file is queued
};

void PrintTo(const TeardownRow& row, std::ostream* os) {
    *os << row.situation;
}

// True once `pid` is gone or a zombie nobody has reaped yet: either way it runs no more.
bool Ended(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state < line.size() && (line[state] == 'Z' || line[state] == 'X');
}

class OneShotTeardown : public ::testing::TestWithParam<TeardownRow> {
protected:
    void SetUp() override {
        // A tool that notes its process and hangs on a file named so; the rest go to ExifTool.
        tool = dir.filePath("noting-exiftool");
        pidFile = dir.filePath("child.pid");
        test::writeFile(tool, "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in *hang*) echo $$ > '" +
                                  QFile::encodeName(pidFile) +
                                  "'; exec sleep 1000;; esac; done\n"
                                  "exec exiftool \"$@\"\n");
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        image = dir.filePath("hang\nline $1.jpg");
        test::makeCanonImage(image);
    }

    /// Lets events through until the tool has noted its process; 0 when it never does.
    pid_t waitForChild() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QFile noted(pidFile);
            if (noted.open(QIODevice::ReadOnly)) {
                const pid_t pid = noted.readAll().trimmed().toInt();
                if (pid > 0)
                    return pid;
            }
        }
        return 0;
    }

    QTemporaryDir dir;
    WorkingFolder folder;
    QString tool, pidFile, image;
};

// Destroyed with a file in hand, the reader ends that file's ExifTool, started or starting, and
// has it waited for: nothing it started is left running, and nothing is heard from it after.
TEST_P(OneShotTeardown, NothingItStartedOutlivesIt) {
    int heard = 0;
    std::unique_ptr<OneShotReader> reader;
    std::unique_ptr<ReaderPool> pool;
    if (GetParam().throughPool) {
        // A name with a line break and a "$" goes the one-shot way.
        pool = std::make_unique<ReaderPool>(ReaderPool::Options{tool, 1, 0, &folder});
        QObject::connect(pool.get(), &ReaderPool::fileRead, [&] { ++heard; });
        pool->start();
        pool->read(image);
    } else {
        reader = std::make_unique<OneShotReader>(folder, QByteArray());
        QObject::connect(reader.get(), &OneShotReader::fileRead, [&] { ++heard; });
        reader->read(1, image, false, tool, 0);
    }
    const pid_t child = GetParam().childIsRunning ? waitForChild() : 0;
    if (GetParam().childIsRunning) {
        ASSERT_NE(child, 0) << "the tool never started";
    }
    reader.reset();
    pool.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 0);
    if (child != 0) {
        EXPECT_TRUE(Ended(child));
    }
    // A child that was still starting is ended as soon as it is known, or never started.
    QFile noted(pidFile);
    if (!GetParam().childIsRunning && noted.open(QIODevice::ReadOnly)) {
        EXPECT_TRUE(Ended(noted.readAll().trimmed().toInt()));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, OneShotTeardown, ::testing::Values(
    TeardownRow{"reader destroyed while its ExifTool runs",        false, true},
    TeardownRow{"reader destroyed while its ExifTool is starting", false, false},
    TeardownRow{"pool destroyed while its one-shot file runs",     true,  true}),
    test::SituationName());
// clang-format on

} // namespace
