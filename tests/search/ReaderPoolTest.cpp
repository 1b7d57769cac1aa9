/*
 * Exercises ReaderPool, which hands files to a set of ExifTool reader processes. Each answer comes
 * back through the fileRead signal, under the ticket that read() or readImage() returned.
 * readAll() maps tickets back to paths and runs an event loop until every path has its answer or
 * two minutes have passed. The tests check the pool's reports against a one-shot MetadataDump,
 * file names a shell or a line-based argument list could misread, and files that are not regular.
 * They also cover a hanging and a crashing tool, embedded images, a missing tool, and
 * ArgumentLineFor's encoding of one path.
 */
#include "search/ReaderPool.h"

#include "common/NativeText.h"
#include "platform/ProcessStarter.h"
#include "search/MetadataDump.h"
#include "search/WorkingFolder.h"
#include "support/Fixtures.h"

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
#include <gtest/gtest.h>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace glim;

namespace {

using Lines = std::vector<MetadataLine>;

// Owns the temporary image folder and the WorkingFolder that every pool and dump in these tests is
// given.
class ReaderPoolTest : public ::testing::Test {
protected:
    /// Reads every path through the pool and waits for all the answers.
    std::map<QString, ReadOutcome> readAll(ReaderPool& pool, const QStringList& paths) {
        // The handler uses pathOf.at, so answers must only come from the event loop after read()
        // has returned their ticket; an unknown ticket would throw.
        std::map<quint64, QString> pathOf;
        std::map<QString, ReadOutcome> outcomes;
        QEventLoop loop;
        auto connection =
            QObject::connect(&pool, &ReaderPool::fileRead, [&](quint64 ticket, const ReadOutcome& o) {
                outcomes[pathOf.at(ticket)] = o;
                // The count is of distinct paths, so every path in the list must be unique for the
                // loop to end before the timer.
                if (outcomes.size() == size_t(paths.size()))
                    loop.quit();
            });
        for (const QString& path : paths)
            pathOf[pool.read(path)] = path;
        // Two minutes at most. The check below skips exec when every answer has already arrived.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        if (outcomes.size() < size_t(paths.size()))
            loop.exec();
        // Later reads on the same pool must not write into this function's locals once it has
        // returned.
        QObject::disconnect(connection);
        return outcomes;
    }

    // A separate MetadataDump run per call, used as the reference the pool's answers are compared
    // with.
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
    // Both lists are taken by value, so the filtering below leaves the caller's lines alone.
    SCOPED_TRACE(path.toStdString());
    for (Lines* lines : {&warm, &fresh})
        std::erase_if(*lines, [](const MetadataLine& l) { return l.tag == "File Access Date/Time"; });
    ASSERT_FALSE(fresh.empty());
    ASSERT_EQ(warm.size(), fresh.size());
    // same counts the leading lines that agree in place. The rest must be at most compositeLines
    // long and hold the same tag and value pairs in any order. For example, with 40 lines whose
    // last 3 are Composite and come reshuffled, same stops at 37 or later, and only that tail is
    // compared sorted.
    size_t same = 0;
    while (same < warm.size() && warm[same] == fresh[same])
        ++same;
    EXPECT_LE(warm.size() - same, size_t(compositeLines));
    // The unit separator joins tag and value, so each pair sorts as one string.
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

// One Composite tag per output line, giving how many trailing lines may come in another order.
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
        // Tags from several groups (EXIF, GPS, XMP, IPTC), so that the reports are long and draw
        // Composite values.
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
        // The reference reports are taken before any pool exists.
        fresh[path] = oneShot(path);
        composites[path] = compositeCount(path);
    }
    QStringList reversed = files;
    std::reverse(reversed.begin(), reversed.end());
    // Each order gets a fresh pool with the default tool, two readers and a 60-second limit, so
    // the readers see the files in both orders.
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
    // Names are built as raw bytes, so the newline, the carriage return and a byte that is not
    // valid UTF-8 reach the file system unchanged. decodeBytes then gives the QString the pool is
    // handed.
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
        // Every copy is the same Canon image, so each must report its model whatever its name.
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
    // A shell that expanded any of the touch names would have created "ran" in the image folder or
    // in the current one.
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("ran")));
}

TEST_F(ReaderPoolTest, FilesThatAreNoRegularFilesAreNeverHandedOn) {
    const QString fifo = dir.filePath("pipe.jpg");
    // A named pipe: opening it for reading would block until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = dir.filePath("socket.jpg");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The last byte of sun_path stays zero from the value-initialisation above.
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
    // The outcomes below expect this tool to hang on the -hang file and crash on the -crash file.
    test::writeFaultyExifTool(faulty);
    QStringList paths;
    for (const char* name : {"a.jpg", "b-hang.jpg", "c-crash.jpg", "d.jpg"}) {
        test::makeCanonImage(dir.filePath(name));
        paths << dir.filePath(name);
    }
    {
        ReaderPool pool({faulty, 2, 6000, &folder}); // generous: a loaded machine is slow to start readers
        const auto outcomes = readAll(pool, paths);
        EXPECT_TRUE(outcomes.at(paths[0]).wasRead());
        EXPECT_EQ(outcomes.at(paths[1]).status, ReadOutcome::Status::TimedOut);
        // The crash does not stop the queue: d.jpg after it is still read.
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
    // Polls every 20 ms for up to five seconds.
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
    // In ExifTool, a tag written with <= takes the named file's bytes as its value.
    test::writeTags(photo, {"-ThumbnailImage<=" + thumbnail});
    QFile source(thumbnail);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ReaderPool pool({{}, 1, 60000, &folder});
    std::map<quint64, ReadOutcome> answers;
    QEventLoop loop;
    QObject::connect(&pool, &ReaderPool::fileRead, [&](quint64 ticket, const ReadOutcome& o) {
        answers[ticket] = o;
        // Three requests are made below, so the loop ends on the third answer.
        if (answers.size() == 3)
            loop.quit();
    });
    // The image tag's bytes are expected in the answer's image field; a tag the file lacks gives
    // an empty one.
    const quint64 embedded = pool.readImage(photo, "ThumbnailImage");
    const quint64 none = pool.readImage(photo, "PreviewImage");
    const quint64 report = pool.read(photo);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // No early-exit check is needed: answers only arrive while the loop runs.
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
    // start() reports once through started, with false when the tool cannot be started.
    QObject::connect(&pool, &ReaderPool::started, [&](bool ok) {
        result = ok;
        loop.quit();
    });
    pool.start();
    loop.exec();
    EXPECT_FALSE(result);
    EXPECT_EQ(pool.state(), ReaderPool::State::Failed);
}

// clang-format off
struct ArgumentCase {
    const char* situation;
    QByteArray path;
    // No line means the path cannot be carried on one line at all.
    std::optional<QByteArray> line;
};
class ArgumentLineTest : public ::testing::TestWithParam<ArgumentCase> {};
TEST_P(ArgumentLineTest, CarriesTheNameOrSaysItCannot) {
    EXPECT_EQ(ArgumentLineFor(GetParam().path), GetParam().line);
}
// A plain path is written as is, followed by a newline. A path holding a newline or carriage
// return gets the #[CSTR] prefix and C escapes, with the backslash and double quote escaped too. A
// $ or @ is fine in a plain path, but together with a newline no line is possible.
INSTANTIATE_TEST_SUITE_P(Cases, ArgumentLineTest, ::testing::Values(
    ArgumentCase{"PlainName",                 "/p/a b.jpg",       QByteArray("/p/a b.jpg\n")},
    ArgumentCase{"NewlineInCStringForm",      "/p/a\nb\\c\".jpg", QByteArray("#[CSTR]/p/a\\nb\\\\c\\\".jpg\n")},
    ArgumentCase{"CarriageReturn",            "/p/a\r",           QByteArray("#[CSTR]/p/a\\r\n")},
    ArgumentCase{"DollarWithoutNewlineIsPlain", "/p/$x.jpg",      QByteArray("/p/$x.jpg\n")},
    ArgumentCase{"DollarAndNewlineCannotGo",  "/p/$x\n.jpg",      std::nullopt},
    ArgumentCase{"AtAndNewlineCannotGo",      "/p/@x\n.jpg",      std::nullopt}
), [](const auto& info) { return std::string(info.param.situation); });
// clang-format on

} // namespace
