// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/readers/ReaderPool.h"

#include "common/NativeText.h"
#include "fakes/ManualTime.h"
#include "platform/ProcessStarter.h"
#include "search/readers/MetadataDump.h"
#include "search/readers/WorkingFolder.h"
#include "support/Fixtures.h"
#include "support/Situation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace glim;

namespace {

using Lines = std::vector<MetadataLine>;

class ReaderPoolTest : public ::testing::Test {
protected:
    /// Reads every path through the pool and waits for all the answers, calling `meanwhile` now
    /// and then as it waits.
    std::map<QString, ReadOutcome> readAll(ReaderPool& pool, const QStringList& paths,
                                           const std::function<void()>& meanwhile = {}) {
        std::map<quint64, QString> pathOf;
        std::map<QString, ReadOutcome> outcomes;
        QEventLoop loop;
        auto connection =
            QObject::connect(&pool, &ReaderPool::fileRead, [&](quint64 ticket, const ReadOutcome& o) {
                outcomes[pathOf.at(ticket)] = o;
                if (outcomes.size() == size_t(paths.size()))
                    loop.quit();
            });
        for (const QString& path : paths)
            pathOf[pool.read(path)] = path;
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        QTimer poll;
        if (meanwhile) {
            QObject::connect(&poll, &QTimer::timeout, meanwhile);
            poll.start(20);
        }
        if (outcomes.size() < size_t(paths.size()))
            loop.exec();
        QObject::disconnect(connection);
        return outcomes;
    }

    Lines oneShot(const QString& path) {
        QtProcessStarter processes;
        MetadataDump dump(processes, folder);
        dump.useTool(QStringLiteral("exiftool"));
        return dump.readOnce(path).lines;
    }

    QTemporaryDir dir;
    WorkingFolder folder;
};

// The lines of a warm reader and of a fresh ExifTool agree, except that the trailing Composite
// lines may come in another order.
// Reading a file may move its access time, so that line is left out of the comparison.
void expectSameReport(Lines warm, Lines fresh, int compositeLines, const QString& path) {
    SCOPED_TRACE(path.toStdString());
    for (Lines* lines : {&warm, &fresh})
        std::erase_if(*lines, [](const MetadataLine& l) { return l.tag == "File Access Date/Time"; });
    ASSERT_FALSE(fresh.empty());
    ASSERT_EQ(warm.size(), fresh.size());
    size_t same = 0;
    while (same < warm.size() && warm[same] == fresh[same])
        ++same;
    EXPECT_LE(warm.size() - same, size_t(compositeLines));
    auto key = [](const MetadataLine& l) { return l.tag + u'\x1f' + l.value; };
    QStringList a, b;
    for (size_t i = same; i < warm.size(); ++i) {
        a << key(warm[i]);
        b << key(fresh[i]);
    }
    a.sort();
    b.sort();
    EXPECT_EQ(a, b);
}

int compositeCount(const QString& path) {
    QProcess exiftool;
    exiftool.start("exiftool", {"-Composite:all", "--", path});
    exiftool.waitForFinished(60000);
    return int(exiftool.readAllStandardOutput().count('\n'));
}

TEST_F(ReaderPoolTest, WarmReadersGiveTheReportsOfAFreshExifToolInAnyOrder) {
    QStringList files;
    for (const char* name : {"a.jpg", "b.png", "c.tif", "d.jpg"}) {
        const QString path = dir.filePath(name);
        test::makeImage(path, 64, 48);
        test::writeTags(path, {"-Make=Canon", "-Model=Canon EOS 5D", "-ExposureTime=1/864", "-FNumber=4",
                               "-FocalLength=40", "-ISO=200", "-GPSLatitude=51.4254", "-GPSLatitudeRef=N",
                               "-GPSLongitude=116.1773", "-GPSLongitudeRef=W", "-GPSAltitude=1731",
                               "-XMP:Subject=lake", "-IPTC:Keywords=glacier",
                               "-DateTimeOriginal=2019:05:01 10:22:33"});
        files << path;
    }
    std::map<QString, Lines> fresh;
    std::map<QString, int> composites;
    for (const QString& path : files) {
        fresh[path] = oneShot(path);
        composites[path] = compositeCount(path);
    }
    QStringList reversed = files;
    std::reverse(reversed.begin(), reversed.end());
    for (const QStringList& order : {files, reversed}) {
        ReaderPool pool({{}, 2, 60000, &folder});
        for (const auto& [path, outcome] : readAll(pool, order)) {
            EXPECT_TRUE(outcome.wasRead()) << outcome.problem.toStdString();
            expectSameReport(outcome.lines, fresh[path], composites[path], path);
        }
    }
}

TEST_F(ReaderPoolTest, AwkwardNamesAreReadAndRunNothing) {
    const QString marker = dir.filePath("ran");
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    // clang-format off
    const QList<QByteArray> names{
        "it's \"quoted\".jpg",
        "$(touch ran).jpg",
        "`touch ran`.jpg",
        "; touch ran.jpg",
        "-starts-with-dash.jpg",
        "-execute",
        "#hash.jpg",
        "new\nline.jpg",
        "carriage\rreturn.jpg",
        "back\\slash\\n.jpg",
        "caf\xe9.jpg",
        "dollar $HOME\nand newline.jpg",
        "  leading blanks.jpg",
    };
    // clang-format on
    test::makeCanonImage(dir.filePath("source.jpg"));
    QFile source(dir.filePath("source.jpg"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray image = source.readAll();
    QStringList paths;
    for (const QByteArray& name : names) {
        test::writeRawFile(root + name, image);
        paths << decodeBytes(root + name);
    }

    ReaderPool pool({{}, 2, 60000, &folder});
    const auto outcomes = readAll(pool, paths);
    for (const QString& path : paths) {
        const ReadOutcome& outcome = outcomes.at(path);
        EXPECT_TRUE(outcome.wasRead())
            << displayEscaped(path).toStdString() << ": " << outcome.problem.toStdString();
        const bool hasModel =
            std::any_of(outcome.lines.begin(), outcome.lines.end(), [](const MetadataLine& l) {
                return l.tag == "Camera Model Name" && l.value == "Canon EOS 5D";
            });
        EXPECT_TRUE(hasModel) << displayEscaped(path).toStdString();
    }
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("ran")));
}

TEST_F(ReaderPoolTest, FilesThatAreNoRegularFilesAreNeverHandedOn) {
    const QString fifo = dir.filePath("pipe.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = dir.filePath("socket.jpg");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    ReaderPool pool({{}, 1, 0, &folder}); // no time limit: a hand-over would hang the test
    const auto outcomes =
        readAll(pool, {"/dev/zero", fifo, socketPath, dir.filePath("absent.jpg"), dir.path()});
    ::close(fd);
    EXPECT_EQ(outcomes.at("/dev/zero").status, ReadOutcome::Status::NotRegular);
    EXPECT_EQ(outcomes.at(fifo).status, ReadOutcome::Status::NotRegular);
    EXPECT_EQ(outcomes.at(socketPath).status, ReadOutcome::Status::NotRegular);
    EXPECT_EQ(outcomes.at(dir.path()).status, ReadOutcome::Status::NotRegular);
    EXPECT_EQ(outcomes.at(dir.filePath("absent.jpg")).status, ReadOutcome::Status::Missing);
}

TEST_F(ReaderPoolTest, AHangIsEndedInTimeAndACrashIsReadAgainOnce) {
    const QString faulty = dir.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty);
    QStringList paths;
    for (const char* name : {"a.jpg", "b-hang.jpg", "c-crash.jpg", "d.jpg"}) {
        test::makeCanonImage(dir.filePath(name));
        paths << dir.filePath(name);
    }
    {
        // One reader: the hang comes to it behind the first file, and the files after it wait in
        // line, so that moving the time on can end nothing but the hang.
        test::ManualTime time;
        ReaderPool::Options options{faulty, 1, 6000, &folder};
        options.time = &time;
        ReaderPool pool(options);
        int answers = 0;
        QObject::connect(&pool, &ReaderPool::fileRead, [&] { ++answers; });
        bool limitPassed = false;
        const auto outcomes = readAll(pool, paths, [&] {
            // ExifTool is on the hang once the file before it is answered.
            if (!limitPassed && answers > 0 && QFile::exists(faulty + ".hanging")) {
                limitPassed = true;
                time.advance(6000);
            }
        });
        EXPECT_TRUE(outcomes.at(paths[0]).wasRead());
        EXPECT_EQ(outcomes.at(paths[1]).status, ReadOutcome::Status::TimedOut);
        EXPECT_EQ(outcomes.at(paths[2]).status, ReadOutcome::Status::Failed);
        EXPECT_TRUE(outcomes.at(paths[3]).wasRead());
        // The readers were started anew and go on reading.
        EXPECT_TRUE(readAll(pool, {paths[0]}).at(paths[0]).wasRead());
    }
    // Nothing of ours is left running once the pool has gone. A killed process takes a moment to
    // die, longer on a loaded machine: what is still there after a few seconds was not ended.
    auto stillRunning = [&] {
        QStringList running;
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile cmdline("/proc/" + pid + "/cmdline");
            QFile stat("/proc/" + pid + "/stat");
            if (cmdline.open(QIODevice::ReadOnly) && stat.open(QIODevice::ReadOnly) &&
                cmdline.readAll().contains(QFile::encodeName(faulty)) && !stat.readAll().contains(") Z "))
                running << pid;
        }
        return running;
    };
    QElapsedTimer waited;
    waited.start();
    QStringList running = stillRunning();
    while (!running.isEmpty() && waited.elapsed() < 5000) {
        QThread::msleep(20);
        running = stillRunning();
    }
    EXPECT_EQ(running, QStringList());
}

TEST_F(ReaderPoolTest, EmbeddedImagesComeOutWhole) {
    const QString photo = dir.filePath("photo.jpg");
    const QString thumbnail = dir.filePath("thumbnail.jpg");
    test::makeImage(photo, 320, 240);
    test::makeImage(thumbnail, 64, 48);
    test::writeTags(photo, {"-ThumbnailImage<=" + thumbnail});
    QFile source(thumbnail);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ReaderPool pool({{}, 1, 60000, &folder});
    std::map<quint64, ReadOutcome> answers;
    QEventLoop loop;
    QObject::connect(&pool, &ReaderPool::fileRead, [&](quint64 ticket, const ReadOutcome& o) {
        answers[ticket] = o;
        if (answers.size() == 3)
            loop.quit();
    });
    const quint64 embedded = pool.readImage(photo, "ThumbnailImage");
    const quint64 none = pool.readImage(photo, "PreviewImage");
    const quint64 report = pool.read(photo);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(answers[embedded].image, source.readAll());
    EXPECT_TRUE(answers[none].image.isEmpty());
    EXPECT_TRUE(answers[report].wasRead());
    EXPECT_FALSE(answers[report].lines.empty());
}

TEST_F(ReaderPoolTest, AMissingToolFailsToStart) {
    ReaderPool pool({"/nonexistent/exiftool", 2, 60000, &folder});
    bool result = true;
    QEventLoop loop;
    QObject::connect(&pool, &ReaderPool::started, [&](bool ok) {
        result = ok;
        loop.quit();
    });
    pool.start();
    loop.exec();
    EXPECT_FALSE(result);
    EXPECT_EQ(pool.state(), ReaderPool::State::Failed);
    EXPECT_FALSE(pool.startGaveNoAnswer()) << "it never ran";
}

// clang-format off
struct ArgumentCase {
    const char* situation;
    QByteArray path;
    std::optional<QByteArray> line;
};
class ArgumentLineTest : public ::testing::TestWithParam<ArgumentCase> {};
TEST_P(ArgumentLineTest, CarriesTheNameOrSaysItCannot) {
    EXPECT_EQ(ArgumentLineFor(GetParam().path), GetParam().line);
}
INSTANTIATE_TEST_SUITE_P(Cases, ArgumentLineTest, ::testing::Values(
    ArgumentCase{"PlainName",                 "/p/a b.jpg",       QByteArray("/p/a b.jpg\n")},
    ArgumentCase{"NewlineInCStringForm",      "/p/a\nb\\c\".jpg", QByteArray("#[CSTR]/p/a\\nb\\\\c\\\".jpg\n")},
    ArgumentCase{"CarriageReturn",            "/p/a\r",           QByteArray("#[CSTR]/p/a\\r\n")},
    ArgumentCase{"DollarWithoutNewlineIsPlain", "/p/$x.jpg",      QByteArray("/p/$x.jpg\n")},
    ArgumentCase{"DollarAndNewlineCannotGo",  "/p/$x\n.jpg",      std::nullopt},
    ArgumentCase{"AtAndNewlineCannotGo",      "/p/@x\n.jpg",      std::nullopt}
), [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

} // namespace

namespace {

/// Copies of one real image under the given names (bytes), in `dir`.
QStringList copiesOf(const QString& source, const QTemporaryDir& dir, const QList<QByteArray>& names) {
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray image = file.readAll();
    QStringList paths;
    for (const QByteArray& name : names) {
        const QByteArray native = QFile::encodeName(dir.path()) + '/' + name;
        test::writeRawFile(native, image);
        paths << decodeBytes(native);
    }
    return paths;
}

// A reader died on one file while another waited in it: the one it was working on is read the
// one-shot way while the next file, having killed its reader too, goes that way as well. Each
// one-shot read has the working folder to itself.
TEST_F(ReaderPoolTest, ACrashWithAnotherFileInHandLosesOnlyTheFileThatCrashed) {
    const QString faulty = dir.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty, 3);
    test::makeCanonImage(dir.filePath("source.jpg"));
    const QStringList paths =
        copiesOf(dir.filePath("source.jpg"), dir, {"a-slow.jpg", "b-crash.jpg", "c.jpg", "d.jpg"});
    ReaderPool pool({faulty, 1, 60000, &folder});
    const auto outcomes = readAll(pool, paths);
    for (const QString& path : paths) {
        const ReadOutcome& outcome = outcomes.at(path);
        EXPECT_EQ(outcome.wasRead(), !path.contains("crash"))
            << path.toStdString() << ": " << outcome.problem.toStdString();
    }
}

// Names the argument stream cannot carry all go the one-shot way, one after the other.
TEST_F(ReaderPoolTest, ManyOneShotFilesAreAllRead) {
    test::makeCanonImage(dir.filePath("source.jpg"));
    QList<QByteArray> names;
    for (int i = 0; i < 20; ++i)
        names << "line\nbreak $" + QByteArray::number(i) + ".jpg";
    const QStringList paths = copiesOf(dir.filePath("source.jpg"), dir, names);
    ReaderPool pool({{}, 2, 60000, &folder});
    const auto outcomes = readAll(pool, paths);
    for (const QString& path : paths)
        EXPECT_TRUE(outcomes.at(path).wasRead()) << outcomes.at(path).problem.toStdString();
}

// Each one-shot file is timed from the start of its own ExifTool, never from when it was queued.
TEST_F(ReaderPoolTest, OneShotFilesAreTimedFromTheirOwnStart) {
    const QString faulty = dir.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty);
    test::makeCanonImage(dir.filePath("source.jpg"));
    const QStringList paths = copiesOf(dir.filePath("source.jpg"), dir, {"hang\n$1.jpg", "hang\n$2.jpg"});
    ReaderPool pool({faulty, 1, 2000, &folder});
    std::map<quint64, ReadOutcome> answers;
    QEventLoop loop;
    QObject::connect(&pool, &ReaderPool::fileRead, [&](quint64 ticket, const ReadOutcome& o) {
        answers[ticket] = o;
        if (answers.size() == 2)
            loop.quit();
    });
    pool.read(paths[0]);
    pool.read(paths[1]);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(answers.size(), 2u) << "a file queued behind another was never timed";
    for (const auto& [ticket, outcome] : answers)
        EXPECT_EQ(outcome.status, ReadOutcome::Status::TimedOut) << outcome.problem.toStdString();
}

// The one-shot path reads with the readers' configuration, so its report is theirs line for line.
TEST_F(ReaderPoolTest, OneShotReportsKeepTheWarmReadersOrder) {
    test::makeImage(dir.filePath("source.jpg"), 64, 48);
    test::writeTags(dir.filePath("source.jpg"),
                    {"-Make=Canon", "-Model=Canon EOS 5D", "-ExposureTime=1/864", "-FNumber=4",
                     "-FocalLength=40", "-ISO=200", "-GPSLatitude=51.4254", "-GPSLatitudeRef=N",
                     "-GPSLongitude=116.1773", "-GPSLongitudeRef=W", "-GPSAltitude=1731",
                     "-DateTimeOriginal=2019:05:01 10:22:33"});
    const QStringList paths = copiesOf(dir.filePath("source.jpg"), dir, {"warm.jpg", "one\nshot $.jpg"});
    ReaderPool pool({{}, 1, 60000, &folder});
    auto outcomes = readAll(pool, paths);
    std::vector<Lines> reports;
    for (const QString& path : paths) {
        Lines lines = outcomes.at(path).lines;
        std::erase_if(lines, [](const MetadataLine& l) { return l.tag.startsWith("File "); });
        reports.push_back(lines);
    }
    ASSERT_FALSE(reports[0].empty());
    EXPECT_EQ(reports[0], reports[1]);
}

// Readers killed as they start are started again: the files are read warm, none the one-shot way.
TEST_F(ReaderPoolTest, ReadersKilledWhileStartingAreStartedAgain) {
    test::makeCanonImage(dir.filePath("a.jpg"));
    ReaderPool pool({{}, 2, 60000, &folder});
    pool.start();
    int killed = 0;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        QFile cmdline("/proc/" + pid + "/cmdline");
        if (!stat.open(QIODevice::ReadOnly) || !cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
        if (fields.value(2).toLongLong() == ::getpid() && cmdline.readAll().contains("-stay_open")) {
            ::kill(pid_t(pid.toInt()), SIGKILL);
            ++killed;
        }
    }
    ASSERT_EQ(killed, 2);
    QStringList paths;
    for (int i = 0; i < 6; ++i)
        paths << dir.filePath("a.jpg");
    std::map<quint64, ReadOutcome> answers;
    QEventLoop loop;
    QObject::connect(&pool, &ReaderPool::fileRead, [&](quint64 ticket, const ReadOutcome& o) {
        answers[ticket] = o;
        if (answers.size() == 6)
            loop.quit();
    });
    for (const QString& path : paths)
        pool.read(path);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(answers.size(), 6u);
    for (const auto& [ticket, outcome] : answers)
        EXPECT_TRUE(outcome.wasRead()) << outcome.problem.toStdString();
    EXPECT_EQ(pool.state(), ReaderPool::State::Ready);
    EXPECT_FALSE(folder.exists()) << "files went the one-shot way";
}

// A file ExifTool could not open comes back as a failure, warm or one-shot, never as its report.
TEST_F(ReaderPoolTest, AFileExifToolCouldNotOpenIsAFailure) {
    const QString canned = dir.filePath("canned-exiftool");
    test::writeCannedExifTool(canned, "ExifTool Version Number         : 12.57\\n"
                                      "File Name                       : x.jpg\\n"
                                      "Error                           : Error opening file\\n");
    const QStringList paths = copiesOf(STANDIN_TOOL, dir, {"warm.jpg", "one\nshot $.jpg"});
    ReaderPool pool({canned, 1, 60000, &folder});
    const auto outcomes = readAll(pool, paths);
    for (const QString& path : paths) {
        EXPECT_EQ(outcomes.at(path).status, ReadOutcome::Status::Failed)
            << displayEscaped(path).toStdString();
        EXPECT_EQ(outcomes.at(path).problem, "permission denied");
    }
}

// A report past the bound is given up on either path, and the pool reads on.
TEST_F(ReaderPoolTest, AReportPastTheBoundIsTooLargeWarmOrOneShot) {
    const QString wordy = dir.filePath("wordy-exiftool");
    test::writeCannedExifTool(wordy, "File Name                       : x.jpg\\n"
                                     "Comment                         : " +
                                         QByteArray(3000, 'w') + "\\n");
    const QStringList paths = copiesOf(STANDIN_TOOL, dir, {"warm.jpg", "one\nshot $.jpg", "again.jpg"});
    ReaderPool::Options options{wordy, 1, 60000, &folder};
    options.reportLimitBytes = 2048;
    ReaderPool pool(options);
    const auto outcomes = readAll(pool, paths);
    for (const QString& path : paths) {
        EXPECT_EQ(outcomes.at(path).status, ReadOutcome::Status::Failed)
            << displayEscaped(path).toStdString();
        EXPECT_EQ(outcomes.at(path).problem, "too large to read: its report runs past 2 kB")
            << displayEscaped(path).toStdString();
    }
}

// A real reader that answers while the event loop is busy past the file's limit: the answer counts.
TEST_F(ReaderPoolTest, ABusyEventLoopDoesNotMakeAFileTimeOut) {
    test::makeCanonImage(dir.filePath("a.jpg"));
    // The real clock: the point is the time this thread spends on its own work. ExifTool reads the
    // file well within the pause, which runs past the limit.
    ReaderPool pool({{}, 1, 1000, &folder});
    QEventLoop starting;
    QObject::connect(&pool, &ReaderPool::started, &starting, &QEventLoop::quit);
    pool.start();
    starting.exec();
    ASSERT_EQ(pool.state(), ReaderPool::State::Ready);
    std::optional<ReadOutcome> answer;
    QEventLoop loop;
    QObject::connect(&pool, &ReaderPool::fileRead, [&](quint64, const ReadOutcome& o) {
        answer = o;
        loop.quit();
    });
    pool.read(dir.filePath("a.jpg"));
    QThread::msleep(2500); // our own work on this thread, past the limit
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->wasRead()) << answer->problem.toStdString();
}

} // namespace

namespace {

// What changes ExifTool's reports besides its version and configuration changes the signature.
struct SignatureCase {
    const char* situation;
    std::function<void(const QString& scratch)> change;
};

class SignatureTest : public ::testing::TestWithParam<SignatureCase> {
protected:
    void SetUp() override {
        for (const char* name : {"TZ", "PERL5LIB", "HOME"})
            saved.emplace_back(name, qgetenv(name));
        qputenv("HOME", QFile::encodeName(scratch.path()));
        // The user's configuration loads a module of its own.
        test::writeFile(scratch.filePath(".ExifTool_config"), "require \"$ENV{HOME}/Extra.pm\";\n1;\n");
        test::writeFile(scratch.filePath("Extra.pm"), "package Extra; 1;\n");
        qputenv("TZ", "UTC");
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    QByteArray signature() {
        WorkingFolder folder;
        ReaderPool pool({{}, 1, 60000, &folder});
        QEventLoop loop;
        QObject::connect(&pool, &ReaderPool::started, &loop, &QEventLoop::quit);
        pool.start();
        loop.exec();
        EXPECT_EQ(pool.state(), ReaderPool::State::Ready);
        return pool.signature();
    }

    QTemporaryDir scratch;
    std::vector<std::pair<const char*, QByteArray>> saved;
};

TEST_P(SignatureTest, Changes) {
    const QByteArray before = signature();
    EXPECT_EQ(signature(), before) << "the same environment gives the same signature";
    GetParam().change(scratch.path());
    EXPECT_NE(signature(), before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SignatureTest, ::testing::Values(
    SignatureCase{"the time zone", [](const QString&) { qputenv("TZ", "Asia/Tokyo"); }},
    SignatureCase{"an optional module installed", [](const QString& scratch) {
        QDir(scratch).mkpath("lib/Archive");
        // A version no real Archive::Zip has: the system may hold one of its own (lintian needs it).
        test::writeFile(scratch + "/lib/Archive/Zip.pm", "package Archive::Zip; our $VERSION = '99.99'; 1;\n");
        qputenv("PERL5LIB", QFile::encodeName(scratch + "/lib"));
    }},
    SignatureCase{"a file the user's configuration loads", [](const QString& scratch) {
        test::writeFile(scratch + "/Extra.pm", "package Extra; our $X = 2; 1;\n");
    }}),
    test::SituationName());
// clang-format on

} // namespace

namespace {

// An ExifTool whose version query works but whose -stay_open mode never answers properly.
struct SilentCase {
    const char* situation;
    const char* warmMode; // what the stand-in does in -stay_open mode
};

class SilentReaders : public ::testing::TestWithParam<SilentCase> {};

TEST_P(SilentReaders, FailToStartWithinTheStartLimit) {
    QTemporaryDir dir;
    const QString tool = dir.filePath("silent-exiftool");
    test::writeFile(tool, QByteArray("#!/bin/sh\n"
                                     "[ \"$1\" = -config ] && shift 2\n"
                                     "if [ \"$1\" = -ver ]; then echo 12.57; exit 0; fi\n") +
                              GetParam().warmMode + "\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WorkingFolder folder;
    test::ManualTime time;
    ReaderPool::Options options{tool, 2, 60000, &folder};
    options.startLimitMs = 1000;
    options.time = &time;
    ReaderPool pool(options);
    std::optional<bool> started;
    QEventLoop loop;
    QObject::connect(&pool, &ReaderPool::started, [&](bool ok) {
        started = ok;
        loop.quit();
    });
    QElapsedTimer waited;
    waited.start();
    pool.start();
    time.advance(1000); // whatever they were going to say, they have had their time
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(started.has_value()) << "the start never ended";
    EXPECT_FALSE(*started);
    EXPECT_EQ(pool.state(), ReaderPool::State::Failed);
    EXPECT_TRUE(pool.startGaveNoAnswer());
    EXPECT_LT(waited.elapsed(), 30000);
}

// ExifTool opens the user's configuration as it starts; a FIFO there keeps it waiting for a
// writer that never comes. The start fails as one that gave no answer, not as a missing tool.
TEST(ReaderPoolStart, AConfigurationThatIsAFifoGivesNoAnswer) {
    QTemporaryDir home;
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.filePath(".ExifTool_config")).constData(), 0600), 0);
    const QByteArray saved = qgetenv("EXIFTOOL_HOME");
    qputenv("EXIFTOOL_HOME", QFile::encodeName(home.path()));
    WorkingFolder folder;
    test::ManualTime time;
    ReaderPool::Options options{{}, 1, 60000, &folder};
    options.startLimitMs = 1000;
    options.time = &time;
    ReaderPool pool(options);
    std::optional<bool> started;
    QEventLoop loop;
    QObject::connect(&pool, &ReaderPool::started, [&](bool ok) {
        started = ok;
        loop.quit();
    });
    pool.start();
    time.advance(1000);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    if (saved.isNull())
        qunsetenv("EXIFTOOL_HOME");
    else
        qputenv("EXIFTOOL_HOME", saved);
    ASSERT_TRUE(started.has_value()) << "the start never ended";
    EXPECT_FALSE(*started);
    EXPECT_TRUE(pool.startGaveNoAnswer());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SilentReaders, ::testing::Values(
    SilentCase{"never answers",   "exec sleep 1000"},
    SilentCase{"answers garbage", "echo garbage; echo more >&2; exec sleep 1000"}),
    test::SituationName());
// clang-format on

} // namespace
