// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cli/FindCommand.h"

#include "app/cli/FindOutput.h"
#include "common/NativeText.h"
#include "results/NaturalOrder.h"
#include "search/cache/MetadataCache.h"
#include "support/FindInProcess.h"
#include "support/Fixtures.h"
#include "support/MarkedTranslation.h"
#include "support/Situation.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

using namespace glim;

namespace {

// The exit code and the raw bytes of both output streams of one run of the find command.
struct Outcome {
    int status;
    QByteArray out;
    QByteArray err;
};

class FindCommand : public ::testing::Test {
protected:
    // The scripted tool answers every file with the same fixed report, whatever the file holds.
    void SetUp() override {
        // A stand-in ExifTool with a fixed report, so that the output can be compared byte for byte.
        canned = dir.filePath("canned-exiftool");
        // The report has a version line and three tags; the Comment value contains an octal TAB, a
        // backslash and a CR, which the TSV and JSON tests use for their escaping checks.
        test::writeCannedExifTool(canned, "ExifTool Version Number         : 12.57\\n"
                                          "Make                            : Canon\\n"
                                          "Camera Model Name               : Canon EOS 5D\\n"
                                          "Comment                         : canon\\011box\\134x\\015end\\n");
        // The two JPEG files hold one byte each, because the scripted tool does not read them.
        test::writeFile(dir.filePath("a.jpg"), "x");
        test::writeFile(dir.filePath("b.jpg"), "x");
    }

    // When tool is empty, the inherited environment decides which ExifTool is used, and the real
    // one is found.
    Outcome run(const QStringList& args, const QString& tool = {}) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!tool.isEmpty())
            env.insert("GLIMMERINE_EXIFTOOL", tool);
        p.setProcessEnvironment(env);
        p.start(test::binDir() + "/glimmerine-find", args);
        // Outputs are read only after the child has finished, so both streams are complete.
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

    /// As run(), with standard output on a terminal of its own; the terminal's bytes come back.
    Outcome runOnTerminal(const QStringList& args, const QString& tool) {
        // Opens a pseudo-terminal master; the child will use the slave side as its standard
        // output, so the program sees a terminal.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master, 0);
        EXPECT_EQ(::grantpt(master), 0);
        EXPECT_EQ(::unlockpt(master), 0);
        const QByteArray slave = ::ptsname(master);
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("GLIMMERINE_EXIFTOOL", tool);
        p.setProcessEnvironment(env);
        // This runs in the child between fork and exec, so only the child's standard output is
        // replaced and the test's own stays as it was.
        p.setChildProcessModifier([slave] {
            const int fd = ::open(slave.constData(), O_RDWR | O_NOCTTY);
            if (fd >= 0)
                ::dup2(fd, STDOUT_FILENO);
        });
        p.start(test::binDir() + "/glimmerine-find", args);
        EXPECT_TRUE(p.waitForFinished(120000));
        QByteArray shown;
        char buffer[4096];
        pollfd ready{master, POLLIN, 0};
        // Reads until no data arrives for 200 ms or the read fails; once the child has exited, a
        // read on the master can end with an error, and that ends the loop too.
        while (::poll(&ready, 1, 200) > 0 && (ready.revents & POLLIN)) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            shown.append(buffer, n);
        }
        ::close(master);
        // Standard error still comes through the process's own pipe; only standard output went to
        // the terminal.
        return {p.exitCode(), shown, p.readAllStandardError()};
    }

    /// A tool that answers the version probe as the real one does (its version, its modules, the
    /// files its configuration loads) but reports `report` otherwise: it shows where rows come from.
    QString sameVersionTool(const QByteArray& report) {
        const QString path = dir.filePath("same-version-exiftool");
        test::writeCannedExifTool(path, report);
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::ReadWrite));
        // Inserts a case before the script's -config test, so a call whose third and fourth
        // arguments are -ver -v runs the real exiftool on PATH with the same arguments. The
        // version probe then matches the real tool, and cache entries made by the real tool stay
        // valid.
        QByteArray text = script.readAll().replace(
            "if [ \"$1\" = -config ]", "case \"$3 $4\" in '-ver -v') exec exiftool \"$@\" ;; esac\n"
                                       "if [ \"$1\" = -config ]");
        // Truncates the script before the edited text is written back over it.
        script.resize(0);
        script.write(text);
        return path;
    }

    QTemporaryDir dir;
    QString canned;
};

TEST_F(FindCommand, AlignedLayoutByteForByte) {
    // -c makes the match case-sensitive, so the Comment line with its lowercase value is left out.
    const Outcome o = run({"-c", "Canon", "a.jpg", "b.jpg"}, canned);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    // The last column is neither padded nor followed by a TAB.
    const QByteArray expected = "Image\tMetadata Tag     \tValue\r\n"
                                "a.jpg\tMake             \tCanon\r\n"
                                "a.jpg\tCamera Model Name\tCanon EOS 5D\r\n"
                                "b.jpg\tMake             \tCanon\r\n"
                                "b.jpg\tCamera Model Name\tCanon EOS 5D\r\n";
    // The first two columns are padded to their widest entry: "Image" to the 5 of "a.jpg", and
    // "Metadata Tag" to the 17 of "Camera Model Name".
    EXPECT_EQ(o.out, expected);
}

TEST_F(FindCommand, TsvEscapesAndJsonLines) {
    // Without -c the match ignores case, so the lowercase Comment value matches as well.
    Outcome o = run({"--format", "tsv", "canon", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "a.jpg\tMake\tCanon\n"
                     "a.jpg\tCamera Model Name\tCanon EOS 5D\n"
                     "a.jpg\tComment\tcanon\\tbox\\\\x\\rend\n");

    // With -c and the lowercase phrase, only the Comment line matches; -- ends the options before
    // the phrase.
    o = run({"--format", "jsonl", "-c", "--", "canon", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 0);
    const QList<QByteArray> lines = o.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    const QJsonObject object = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(object.value("path").toString(), "a.jpg");
    EXPECT_EQ(object.value("tag").toString(), "Comment");
    // JSON lines carry the raw characters, escaped only by JSON's own rules.
    EXPECT_EQ(object.value("value").toString(), "canon\tbox\\x\rend");
}

TEST_F(FindCommand, RealExifToolOnARealImage) {
    test::makeCanonImage(dir.filePath("real.jpg"));
    // No tool is named, so the real ExifTool on PATH reads a generated image.
    const Outcome o = run({"--format", "jsonl", "eos 5d", "real.jpg"});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(o.out.trimmed()).object();
    EXPECT_EQ(object.value("tag").toString(), "Camera Model Name");
    EXPECT_EQ(object.value("value").toString(), "Canon EOS 5D");
    // Standard error is a pipe here, so nothing may be written to it on success.
    EXPECT_TRUE(o.err.isEmpty()) << "progress is only for terminals";
}

// One exit-status case; errorHolds is a substring expected on standard error, and an empty one is
// contained in any output.
struct StatusCase {
    const char* situation;
    QStringList args;
    bool missingTool;
    int status;
    const char* errorHolds;
    // Every case prints nothing unless it sets this to false.
    bool printsNothing = true;
};

class FindStatus : public FindCommand, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(FindStatus, ExitStatusAndMessage) {
    const StatusCase& c = GetParam();
    // A tool path that does not exist stands for a missing ExifTool; every other case uses the
    // scripted tool.
    const Outcome o = run(c.args, c.missingTool ? QString("/nonexistent/exiftool") : canned);
    EXPECT_EQ(o.status, c.status) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(c.errorHolds)) << o.err.toStdString();
    EXPECT_EQ(o.out.isEmpty(), c.printsNothing) << o.out.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FindStatus, ::testing::Values(
    StatusCase{"NoLineMatches",          {"Nikon", "a.jpg"},                     false, 1, ""},
    StatusCase{"CaseSensitive",          {"-c", "CANON", "a.jpg"},               false, 1, ""},
    StatusCase{"BlankPhrase",            {"  ", "a.jpg"},                        false, 2, "the phrase is blank"},
    StatusCase{"NoFile",                 {"Canon"},                              false, 2, "at least one file"},
    StatusCase{"UnknownOption",          {"--colour", "Canon", "a.jpg"},         false, 2, "colour"},
    StatusCase{"UnknownFormat",          {"--format", "xml", "x", "a.jpg"},      false, 2, "unknown format"},
    StatusCase{"BadTimeout",             {"--timeout", "soon", "x", "a.jpg"},    false, 2, "--timeout"},
    StatusCase{"TimeoutNotANumber",      {"--timeout", "nan", "x", "a.jpg"},     false, 2, "from 0.001 to 86400"},
    StatusCase{"TimeoutBelowAMillisecond", {"--timeout", "1e-9", "x", "a.jpg"},  false, 2, "from 0.001 to 86400"},
    StatusCase{"TimeoutBeyondADay",      {"--timeout", "3000000", "x", "a.jpg"}, false, 2, "from 0.001 to 86400"},
    StatusCase{"InvalidPattern",         {"--regex", "(canon", "a.jpg"},         false, 2,
               "The regular expression is not valid: missing closing parenthesis at position 6."},
    StatusCase{"WholeWordMissesPart",    {"--word", "Cano", "a.jpg"},            false, 1, ""},
    StatusCase{"ExifToolMissing",        {"Canon", "a.jpg"},                     true,  2,
               "ExifTool could not be found or started at /nonexistent/exiftool (named by GLIMMERINE_EXIFTOOL): "
               "there is no such file."},
    StatusCase{"FileNotThereStillPrintsMatches", {"Canon", "gone.jpg", "a.jpg"}, false, 2, "cannot read gone.jpg", false},
    StatusCase{"AMissingNameKeepsToOneLine", {"Canon", "new\nline.jpg", "a.jpg"}, false, 2,
               "glimmerine-find: cannot read new\\x0aline.jpg: ", false},
    StatusCase{"DeviceNamedDirectly",    {"Canon", "/dev/zero"},                 false, 2, "not a regular file"},
    StatusCase{"PhraseAfterDoubleDash",  {"--", "-ver", "a.jpg"},                false, 1, ""},
    StatusCase{"CompareWithRegex",       {"--compare", "--regex", "ISO 5", "a.jpg"}, false, 2, "--compare does not go with"},
    StatusCase{"CompareWithWholeWord",   {"--compare", "--word", "ISO 5", "a.jpg"},  false, 2, "--compare does not go with"},
    StatusCase{"CompareWithMatchCase",   {"-c", "--compare", "ISO 5", "a.jpg"},      false, 2, "--compare does not go with"},
    StatusCase{"CompareNotAValue",       {"--compare", "ISO >= high", "a.jpg"},      false, 2,
               "glimmerine-find: Compare values: expected a number or a date after '>=' at position 5: use ~ for text, as in Make ~ Canon.\n"}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

TEST_F(FindCommand, FoldersAreWalkedAndNarrowedByExtension) {
    // Builds a folder with a nested subfolder, an upper-case extension, a non-JPEG file and a name
    // starting with ~.
    QDir(dir.path()).mkpath("album/inner");
    test::writeFile(dir.filePath("album/z.JPG"), "x");
    test::writeFile(dir.filePath("album/notes.txt"), "x");
    test::writeFile(dir.filePath("album/~temp.jpg"), "x");
    test::writeFile(dir.filePath("album/inner/y.jpg"), "x");
    // --ext jpg keeps z.JPG, so the extension match ignores case, while notes.txt and ~temp.jpg
    // are left out.
    Outcome o = run({"-c", "--format", "tsv", "--ext", "jpg", "Canon EOS", "album/", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    // Files found in a folder come before files named after it on the command line, and a folder's
    // own files come before those of its subfolders.
    EXPECT_EQ(o.out, "album/z.JPG\tCamera Model Name\tCanon EOS 5D\n"
                     "album/inner/y.jpg\tCamera Model Name\tCanon EOS 5D\n"
                     "a.jpg\tCamera Model Name\tCanon EOS 5D\n");
    o = run({"-c", "--format", "tsv", "Canon EOS", "album"}, canned);
    // Without --ext, z.JPG, notes.txt and inner/y.jpg give one line each, three in total, and
    // ~temp.jpg is still skipped.
    EXPECT_EQ(o.out.count('\n'), 3); // every file type, ~temp.jpg still left out
}

// Processes whose command line names something inside `folder`.
QStringList processesNaming(const QString& folder) {
    QStringList found;
    // Each numeric entry under /proc is a process; entries whose files cannot be opened are
    // skipped, and so are those that have already gone.
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        QFile stat("/proc/" + pid + "/stat");
        if (!cmdline.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmdline.readAll();
        // The state letter follows the ") " that closes the command name in stat, so ") Z " marks
        // a zombie, which has ended but not been reaped and is not counted.
        if (line.contains(QFile::encodeName(folder)) && !stat.readAll().contains(") Z "))
            found << pid + ": " + QString::fromLocal8Bit(line).replace(QChar(0), ' ');
    }
    return found;
}

// The same once a killed process has had a few seconds to die, which takes longer on a loaded
// machine: what is still there then was not ended.
QStringList processesLeftNaming(const QString& folder) {
    QElapsedTimer waited;
    waited.start();
    QStringList found = processesNaming(folder);
    // Checks every 20 ms for up to 5 s and returns early once nothing is left.
    while (!found.isEmpty() && waited.elapsed() < 5000) {
        QThread::msleep(20);
        found = processesNaming(folder);
    }
    return found;
}

TEST_F(FindCommand, HangsAndCrashesAreNamedAndTheOthersSearched) {
    const QString faulty = dir.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty);
    // Every file is a real image; the faulty tool decides by the file name whether to answer, hang
    // or crash.
    for (const char* name : {"first.jpg", "x-hang.jpg", "y-crash.jpg", "last.jpg"})
        test::makeCanonImage(dir.filePath(name));
    // A 6 s timeout lets the hanging file run out well before the 120 s wait in run().
    const Outcome o = run(
        {"--timeout", "6", "--format", "tsv", "EOS 5D", "first.jpg", "x-hang.jpg", "y-crash.jpg", "last.jpg"},
        faulty);
    EXPECT_EQ(o.status, 2);
    // The files before and after the two failures are still searched and printed, in command-line
    // order.
    EXPECT_EQ(o.out, "first.jpg\tCamera Model Name\tCanon EOS 5D\n"
                     "last.jpg\tCamera Model Name\tCanon EOS 5D\n");
    EXPECT_TRUE(o.err.contains("cannot read x-hang.jpg: not read within 6 s")) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("cannot read y-crash.jpg")) << o.err.toStdString();
    // Both the hung reader and the crashed one must be gone afterwards, not left running under the
    // test folder.
    EXPECT_EQ(processesLeftNaming(dir.path()), QStringList());
}

TEST_F(FindCommand, TerminatedWhileReadingLeavesNothingRunningAndNoWorkingFolder) {
    QTemporaryDir temp;
    const QString faulty = dir.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty);
    test::makeCanonImage(dir.filePath("a-hang.jpg"));

    QProcess p;
    p.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GLIMMERINE_EXIFTOOL", faulty);
    // TEMP is pointed at a folder of its own, so any working folder left behind can be found
    // there.
    env.insert("TEMP", temp.path());
    p.setProcessEnvironment(env);
    p.start(test::binDir() + "/glimmerine-find", {"Canon", "a-hang.jpg"});
    // Wait until a reader has the file in hand, then end the command as a user's Ctrl+C would.
    QElapsedTimer waited;
    waited.start();
    // The faulty tool creates a file next to itself ending in .hanging once it is holding the
    // file; after 60 s the test goes on anyway.
    while (waited.elapsed() < 60000 && !QFile::exists(faulty + ".hanging"))
        QThread::msleep(20);
    // QProcess::terminate sends SIGTERM on Unix.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    // CrashExit shows that the command still dies of the signal rather than exiting normally after
    // cleaning up.
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit); // ended by the signal, as before
    EXPECT_EQ(processesLeftNaming(dir.path()), QStringList());
    // No working folder matching the pattern may remain in the TEMP folder after termination.
    EXPECT_TRUE(QDir(temp.path()).entryList({"glimmerine-*"}, QDir::Dirs).isEmpty());
}

TEST_F(FindCommand, ClosedOutputEndsQuietly) {
    test::makeCanonImage(dir.filePath("a.jpg"));
    QStringList args{"--format", "tsv", "a"};
    // Forty copies of the same file give more output than head reads, so the program is still
    // writing after the pipe closes.
    for (int i = 0; i < 40; ++i)
        args << "a.jpg";
    // The reader goes away after the first line, as with `| head -n 1`.
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // bash passes "$0" and "$@" from the arguments that follow; PIPESTATUS[0] is the exit status
    // of the first command in the pipeline, here the find command.
    shell.start("bash",
                QStringList{"-c", "\"$0\" \"$@\" 2>err.txt | head -n 1 >/dev/null; echo \"${PIPESTATUS[0]}\"",
                            test::binDir() + "/glimmerine-find"} +
                    args);
    ASSERT_TRUE(shell.waitForFinished(60000));
    // The find command exits with status 2 after its output is closed.
    EXPECT_EQ(shell.readAllStandardOutput().trimmed(), "2");
    QFile err(dir.filePath("err.txt"));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    // It does so without a single byte on standard error, so a closed pipe produces no message.
    EXPECT_EQ(err.readAll(), QByteArray());
}

TEST_F(FindCommand, TheCacheServesRepeatSearchesAndCanBeBypassedOrEmptied) {
    QTemporaryDir cacheHome;
    // The cache lives under XDG_CACHE_HOME, so each test points it at a temporary folder and
    // restores the old value at the end.
    const QByteArray savedCacheHome = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    QStringList names;
    for (int i = 0; i < 6; ++i) {
        names << QString("p%1.jpg").arg(i);
        test::makeCanonImage(dir.filePath(names.back()));
    }
    // -q turns progress off, so standard error only holds real messages.
    const QStringList args = QStringList{"-q", "--format", "tsv", "EOS 5D"} + names;
    QByteArray expected;
    for (const QString& name : names)
        expected += name.toUtf8() + "\tCamera Model Name\tCanon EOS 5D\n";

    // Two runs at once on the same files and one cache: both right.
    auto startFind = [&](QProcess& p, const QStringList& a) {
        p.setWorkingDirectory(dir.path());
        p.start(test::binDir() + "/glimmerine-find", a);
    };
    QProcess one, two;
    // Both processes start before either is waited for, so they run at the same time on one cache.
    startFind(one, args);
    startFind(two, args);
    ASSERT_TRUE(one.waitForFinished(120000) && two.waitForFinished(120000));
    EXPECT_EQ(one.readAllStandardOutput(), expected);
    EXPECT_EQ(two.readAllStandardOutput(), expected);
    EXPECT_EQ(one.exitCode(), 0) << one.readAllStandardError().toStdString();
    EXPECT_EQ(two.exitCode(), 0) << two.readAllStandardError().toStdString();

    // This tool reports the same version as the real one but a different model line, so a row
    // containing "(canned)" shows that the tool was asked instead of the cache.
    const QString other = sameVersionTool("Camera Model Name               : Canon EOS 5D (canned)\\n");
    // The expected output comes from the real tool's earlier reads, so matching it shows the cache
    // answered.
    EXPECT_EQ(run(args, other).out, expected); // from the cache, not read again
    // --no-cache reads through the tool even though the cache holds these files.
    EXPECT_TRUE(run(QStringList{"--no-cache"} + args, other).out.contains("(canned)"));
    Outcome cleared = run({"--clear-cache"});
    EXPECT_EQ(cleared.status, 0) << cleared.err.toStdString();
    // After --clear-cache the same search has to ask the tool again.
    EXPECT_TRUE(run(args, other).out.contains("(canned)")); // emptied, so read again
    qputenv("XDG_CACHE_HOME", savedCacheHome);
}

// Files ExifTool wrote: both with an artist, one with a copyright too.
TEST_F(FindCommand, TagsListsEachNameWithItsFilesMostFrequentFirst) {
    QTemporaryDir cacheHome;
    const QByteArray savedCacheHome = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    for (const char* name : {"x.jpg", "y.jpg"})
        test::makeImage(dir.filePath(name));
    test::writeTags(dir.filePath("x.jpg"), {"-Artist=Ann", "-Copyright=Ann"});
    test::writeTags(dir.filePath("y.jpg"), {"-Artist=Bo"});

    // A file named twice is one file; one that cannot be read is named, as a search names it.
    const Outcome read = run({"-q", "--format", "tsv", "--tags", "x.jpg", "y.jpg", "./y.jpg", "gone.jpg"});
    EXPECT_EQ(read.status, 2);
    EXPECT_TRUE(read.err.startsWith("glimmerine-find: cannot read gone.jpg: ")) << read.err.toStdString();
    QStringList tags;
    QList<int> files;
    // Each non-empty TSV line is a tag name and the number of files that hold it.
    for (const QByteArray& line : read.out.split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        ASSERT_EQ(fields.size(), 2) << line.toStdString();
        tags << QString::fromUtf8(fields[0]);
        files << fields[1].toInt();
    }
    ASSERT_TRUE(tags.contains("Artist")) << read.out.toStdString();
    // Both files have an artist, so the count is 2; counting ./y.jpg again would make it 3.
    EXPECT_EQ(files[tags.indexOf("Artist")], 2);
    EXPECT_EQ(files[tags.indexOf("File Name")], 2);
    // Every other name is held by both files; as many files in natural order.
    EXPECT_EQ(tags.last(), "Copyright");
    EXPECT_EQ(files.last(), 1);
    for (qsizetype i = 1; i + 1 < tags.size(); ++i) {
        EXPECT_EQ(files[i], 2) << tags[i].toStdString();
        EXPECT_LT(NaturalCompare(tags[i - 1], tags[i]), 0) << tags[i].toStdString();
    }

    // Counted from the cache now: a tool that would report otherwise is not asked.
    const QString other = sameVersionTool("Camera Model Name               : (canned)\\n");
    // Same version, different report, so identical output shows the counts came from the cache.
    const Outcome cached = run({"-q", "--format", "tsv", "--tags", "x.jpg", "y.jpg"}, other);
    EXPECT_EQ(cached.status, 0) << cached.err.toStdString();
    EXPECT_EQ(cached.out, read.out);

    const Outcome csv =
        run({"-q", "--format", "csv", "--tags", "--tag", "[AC][ro]*[ty]", "x.jpg", "y.jpg"}, other);
    EXPECT_EQ(csv.out, "Tag,Files\r\nArtist,2\r\nCopyright,1\r\n");
    const Outcome jsonl =
        run({"-q", "--format", "jsonl", "--tags", "--tag", "[AC][ro]*[ty]", "x.jpg", "y.jpg"}, other);
    EXPECT_EQ(jsonl.out, "{\"tag\":\"Artist\",\"files\":2}\n{\"tag\":\"Copyright\",\"files\":1}\n");
    const Outcome aligned = run({"-q", "--tags", "--tag", "[AC][ro]*[ty]", "x.jpg", "y.jpg"}, other);
    EXPECT_EQ(aligned.out, "Tag      \tFiles\r\nArtist   \t2\r\nCopyright\t1\r\n");

    // Grouped names are a report of their own: read, then counted.
    const Outcome grouped =
        run({"-q", "--format", "tsv", "--all-tags", "--tags", "--tag", "*Artist", "x.jpg", "y.jpg"});
    EXPECT_EQ(grouped.out, "[IFD0] Artist\t2\n");
    // A tag pattern that matches nothing gives status 1.
    EXPECT_EQ(run({"-q", "--tags", "--tag", "nothing", "x.jpg"}).status, 1);
    qputenv("XDG_CACHE_HOME", savedCacheHome);
}

// Whether the cache is closed, and its log taken in, before the disk is filled.
struct FullDiskCase {
    const char* situation;
    bool closedBeforeTheDiskFilled; // else the log is left behind, with no room to take it in
};

class ClearCacheOnAFullDisk : public FindCommand, public ::testing::WithParamInterface<FullDiskCase> {};

// A disk filled to the last byte: the database cannot take its log in, or cannot even be opened.
// --clear-cache removes the cache's files, and only those.
TEST_P(ClearCacheOnAFullDisk, RemovesTheCachesFilesAndNothingElse) {
    // The small disk may not be available on every machine, and the test is then skipped with the
    // reason.
    test::SmallDisk disk(2000);
    if (!disk.isAvailable())
        GTEST_SKIP() << disk.whyUnavailable().toStdString();
    const QString home = disk.filePath("home");
    ASSERT_TRUE(QDir().mkdir(home));
    // The home folder is readable, writable and searchable only by its owner.
    ASSERT_TRUE(QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString folder = home + "/glimmerine";
    {
        MetadataCache::Options noReserve;
        // With no bytes reserved, the cache can use the whole small disk.
        noReserve.reserveBytes = 0;
        auto cache = MetadataCache::open(folder, nullptr, noReserve);
        ASSERT_TRUE(cache);
        for (int i = 0; i < 20; ++i)
            cache->store({"/p/" + QByteArray::number(i), 2049, quint64(i + 1), 100, 1, 2}, "signature",
                         ReportKind::Plain, {{"Notes", QString(20000, u'n') + QString::number(i)}});
        cache->flush();
        // Waits for every write to finish, so the files on disk are complete before the disk is
        // filled.
        cache->waitForWrites();
        // A file that is not the cache's own, which --clear-cache must keep.
        test::writeFile(folder + "/notes.txt", "kept");
        if (GetParam().closedBeforeTheDiskFilled)
            cache.reset();
        disk.fill();
    }
    ASSERT_EQ(QFileInfo::exists(folder + "/metadata.sqlite-wal"), !GetParam().closedBeforeTheDiskFilled);

    const QByteArray savedCacheHome = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home));
    const Outcome cleared = run({"--clear-cache"});
    qputenv("XDG_CACHE_HOME", savedCacheHome);
    EXPECT_EQ(cleared.status, 0) << cleared.err.toStdString();
    // Hidden and system entries are listed too, so that any leftover -wal, -shm or journal file
    // would appear.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{"notes.txt"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ClearCacheOnAFullDisk, ::testing::Values(
    FullDiskCase{"a log the database has no room to take in", false},
    FullDiskCase{"a database that cannot be opened",          true}),
    test::SituationName());
// clang-format on

TEST_F(FindCommand, WordsPatternsEveryTagAndCsv) {
    test::makeCanonImage(dir.filePath("photo.jpg"));
    // --word and --regex combine: EOS\s+5D matches whole words across the space in the model name.
    Outcome o = run({"--format", "tsv", "--word", "--regex", "EOS\\s+5D", "photo.jpg"});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "photo.jpg\tCamera Model Name\tCanon EOS 5D\n");

    // [[] matches a literal [, and [MA]* keeps the IFD0 names starting with M or A; of those, only
    // Make has a value containing the phrase, in any case.
    o = run({"--format", "tsv", "--all-tags", "--tag", "[[]IFD0] [MA]*", "canon", "photo.jpg"});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "photo.jpg\t[IFD0] Make\tCanon\n");

    o = run({"--format", "csv", "-c", "Canon", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "Image,Metadata Tag,Value\r\n"
                     "a.jpg,Make,Canon\r\n"
                     "a.jpg,Camera Model Name,Canon EOS 5D\r\n");
    // No tag matches the pattern, so the status is 1, but CSV still prints its header.
    o = run({"--format", "csv", "--tag", "nothing*", "Canon", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "Image,Metadata Tag,Value\r\n"); // the header even without a match
}

TEST_F(FindCommand, TheToolTriedIsNamedWhenItCannotRun) {
    const QString plain = dir.filePath("not-executable");
    // The file is written without an executable bit, which the message names as the reason.
    test::writeFile(plain, "#!/bin/sh\necho 12.57\n");
    const Outcome o = run({"Canon", "a.jpg"}, plain);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "glimmerine-find: ExifTool could not be found or started at " +
                         QFile::encodeName(plain) +
                         " (named by GLIMMERINE_EXIFTOOL): it is not executable.\n");
    EXPECT_TRUE(o.out.isEmpty());
}

// An ExifTool that runs but never answers (kept waiting by a FIFO for its configuration, say) was
// found and started: the message says what happened instead.
TEST_F(FindCommand, AToolThatStartedButNeverAnsweredIsNotCalledMissing) {
    const QByteArray saved = qgetenv("GLIMMERINE_EXIFTOOL");
    // The message is built in this process, so the variable must be set here rather than in a
    // child's environment.
    qputenv("GLIMMERINE_EXIFTOOL", QFile::encodeName(canned));
    // The argument is the wait in milliseconds: 30000 is shown as "30 s", and 1500 below as "1.5
    // s".
    const QString message = ExifToolUnavailableMessage(30000);
    qputenv("GLIMMERINE_EXIFTOOL", saved);
    if (saved.isNull())
        qunsetenv("GLIMMERINE_EXIFTOOL");
    EXPECT_EQ(message,
              "ExifTool at " + canned +
                  " (named by GLIMMERINE_EXIFTOOL) started but did not answer within 30 s: something it "
                  "reads as it starts, such as its configuration file ~/.ExifTool_config, may be keeping "
                  "it waiting.");
    // A path is a path, whatever it holds: no placeholder in it is filled.
    const QString odd = dir.filePath("tools %2 %3/exiftool");
    qputenv("GLIMMERINE_EXIFTOOL", QFile::encodeName(odd));
    const QString oddMessage = ExifToolUnavailableMessage(1500);
    qputenv("GLIMMERINE_EXIFTOOL", saved);
    if (saved.isNull())
        qunsetenv("GLIMMERINE_EXIFTOOL");
    EXPECT_TRUE(oddMessage.startsWith("ExifTool at " + odd +
                                      " (named by GLIMMERINE_EXIFTOOL) started but did not "
                                      "answer within 1.5 s: "))
        << oddMessage.toStdString();
}

// Names and values that are not plain text, into a pipe: each format as a program reads it.
TEST_F(FindCommand, OddNamesIntoAPipe) {
    const QString tool = dir.filePath("odd-exiftool");
    // The value starts with '-', which CSV handles specially.
    test::writeCannedExifTool(tool, "Make                            : -1/3 Canon\\n");
    QDir(dir.path()).mkpath("odd");
    // The name is written from raw bytes, because the byte after "caf" is not valid UTF-8 on its
    // own.
    test::writeRawFile(QFile::encodeName(dir.path()) + "/odd/caf\xe9.jpg", "x");
    test::writeFile(dir.filePath("odd/esc\x1b[31mred.jpg"), "x");

    Outcome o = run({"--format", "csv", "Canon", "odd"}, tool);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    // CSV replaces the stray byte with the replacement character and prefixes an apostrophe to the
    // value starting with '-'; the escape byte in the other name passes through unchanged.
    EXPECT_EQ(o.out, "Image,Metadata Tag,Value\r\n"
                     "odd/caf\xef\xbf\xbd.jpg,Make,'-1/3 Canon\r\n"
                     "odd/esc\x1b[31mred.jpg,Make,'-1/3 Canon\r\n");
    o = run({"--format", "tsv", "Canon", "odd"}, tool);
    // TSV keeps the raw byte and the value exactly as they are.
    EXPECT_EQ(o.out, "odd/caf\xe9.jpg\tMake\t-1/3 Canon\n"
                     "odd/esc\x1b[31mred.jpg\tMake\t-1/3 Canon\n");
    o = run({"--format", "jsonl", "Canon", "odd"}, tool);
    EXPECT_EQ(o.out, "{\"path\":\"odd/caf\\udce9.jpg\",\"tag\":\"Make\",\"value\":\"-1/3 Canon\"}\n"
                     "{\"path\":\"odd/esc\\u001b[31mred.jpg\",\"tag\":\"Make\",\"value\":\"-1/3 Canon\"}\n");
}

TEST_F(FindCommand, OnATerminalControlCharactersAndStrayBytesAreEscaped) {
    test::writeRawFile(QFile::encodeName(dir.path()) + "/esc\x1b[31mred\xe9.jpg", "x");
    // "." is searched as a folder, so the name appears with a ./ prefix.
    const Outcome o = runOnTerminal({"--format", "tsv", "-c", "Canon EOS", "."}, canned);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("./esc\\x1b[31mred\\xe9.jpg\tCamera Model Name\tCanon EOS 5D"))
        << o.out.toStdString();
    // No raw escape byte reaches the terminal anywhere in the output.
    EXPECT_FALSE(o.out.contains('\x1b'));
}

struct OutputCase {
    const char* situation;
    ExportFormat format;
    bool toTerminal;
    QByteArray expected;
};

// Lets gtest print a failing case by its situation rather than its raw bytes.
void PrintTo(const OutputCase& c, std::ostream* os) {
    *os << c.situation;
}

class FindOutputTest : public ::testing::TestWithParam<OutputCase> {};

// A name with an escape sequence and a byte that is not UTF-8; a value with a TAB, a C1 control
// (CSI, as a PNG's text chunk may hold it), a right-to-left override and a left-to-right isolate.
TEST_P(FindOutputTest, ControlCharactersAndStrayBytesAreEscapedOnlyOnATerminal) {
    QByteArray printed;
    // The writer collects every byte and always reports success.
    FindOutput output(GetParam().format, GetParam().toTerminal, [&](const QByteArray& bytes) {
        printed += bytes;
        return true;
    });
    EXPECT_TRUE(output.begin());
    // decodeBytes turns the stray byte into the same QString the program would hold for such a
    // path.
    EXPECT_TRUE(output.add(decodeBytes("esc\x1b[31mred\xe9"), "T",
                           QString::fromUtf8("a\tb\xc2\x9b\xe2\x80\xae\xe2\x81\xa6")));
    EXPECT_TRUE(output.finish());
    EXPECT_EQ(printed, GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FindOutputTest, ::testing::Values(
    OutputCase{"aligned into a pipe", ExportFormat::AlignedColumns, false,
               "Image       \tMetadata Tag\tValue\r\n"
               "esc\x1b[31mred\xe9\tT           \ta\tb\xc2\x9b\xe2\x80\xae\xe2\x81\xa6\r\n"},
    OutputCase{"aligned on a terminal", ExportFormat::AlignedColumns, true,
               "Image             \tMetadata Tag\tValue\r\n"
               "esc\\x1b[31mred\\xe9\tT           \ta\\x09b\\u009b\\u202e\\u2066\r\n"},
    OutputCase{"tsv into a pipe",     ExportFormat::Tsv, false,
               "esc\x1b[31mred\xe9\tT\ta\\tb\xc2\x9b\xe2\x80\xae\xe2\x81\xa6\n"},
    OutputCase{"tsv on a terminal",   ExportFormat::Tsv, true,
               "esc\\x1b[31mred\\xe9\tT\ta\\tb\\u009b\\u202e\\u2066\n"},
    OutputCase{"csv into a pipe",     ExportFormat::Csv, false,
               "Image,Metadata Tag,Value\r\nesc\x1b[31mred\xef\xbf\xbd,T,a\tb\xc2\x9b\xe2\x80\xae\xe2\x81\xa6\r\n"},
    OutputCase{"csv on a terminal",   ExportFormat::Csv, true,
               "Image,Metadata Tag,Value\r\nesc\\x1b[31mred\\xe9,T,a\\x09b\\u009b\\u202e\\u2066\r\n"},
    OutputCase{"json lines into a pipe", ExportFormat::JsonLines, false,
               "{\"path\":\"esc\\u001b[31mred\\udce9\",\"tag\":\"T\",\"value\":\"a\\tb\xc2\x9b\xe2\x80\xae\xe2\x81\xa6\"}\n"},
    OutputCase{"json lines on a terminal", ExportFormat::JsonLines, true,
               "{\"path\":\"esc\\u001b[31mred\\udce9\",\"tag\":\"T\",\"value\":\"a\\tb\\u009b\\u202e\\u2066\"}\n"}),
    test::SituationName());
// clang-format on

TEST(FindArguments, TimeoutsInRangeAreMilliseconds) {
    // Text is in seconds and the result in milliseconds: 2.5 becomes 2500 and 86400 becomes
    // 86400000.
    EXPECT_EQ(TimeoutMsFromText("0"), 0);
    EXPECT_EQ(TimeoutMsFromText("0.001"), 1);
    EXPECT_EQ(TimeoutMsFromText("2.5"), 2500);
    EXPECT_EQ(TimeoutMsFromText("86400"), 86400000);
    // Not-a-number, infinity, negatives, anything below a millisecond or above a day, an
    // overflowing exponent and empty text are all refused.
    for (const char* refused : {"nan", "inf", "-1", "0.0009", "86400.5", "1e300", ""})
        EXPECT_EQ(TimeoutMsFromText(refused), std::nullopt) << refused;
}

// grep -P gives up on the same pattern and value and exits 2: nothing may pass for "no match".
TEST_F(FindCommand, AValueThePatternIsTooComplexForExitsTwo) {
    const QString tangled = dir.filePath("tangled-exiftool");
    // Forty 'a's followed by "c ab" make the nested quantifier in (a+)+b backtrack until the
    // matcher gives up on the value.
    test::writeCannedExifTool(tangled,
                              "Comment                         : " + QByteArray(40, 'a') + "c ab\\n");
    const Outcome o =
        run({"--format", "tsv", "--tag", "Comment", "--regex", "--", "(a+)+b", "a.jpg"}, tangled);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    // The count is 1 because only the Comment line was searched.
    EXPECT_EQ(o.err, "glimmerine-find: The pattern was too complex for 1 value; it was not searched.\n");
}

TEST(TsvField, EscapesTheSeparatorsAndTheEscape) {
    // TAB, newline, CR and the backslash itself are escaped; other characters, including non-ASCII
    // ones, pass through.
    EXPECT_EQ(TsvField(u"a\tb\nc\rd\\e"), "a\\tb\\nc\\rd\\\\e");
    EXPECT_EQ(TsvField(u"plain café"), "plain café");
}

// glimmerine-find run in this process, where a translation installed by the test reaches it.
Outcome runHere(const QStringList& args, const QString& tool) {
    // Runs the command's code in the test process, so a translation installed here applies to it;
    // run() starts a separate process and would not see it.
    const test::FindOutcome o = test::RunFindInProcess(tool, args);
    return {o.status, o.out, o.err};
}

// The help is the program's blank lines around translated texts, and reads as before without a
// translation.
TEST_F(FindCommand, HelpIsTranslatedWhole) {
    // The English help is captured before the marked translation is installed, to compare against
    // once the marks are removed.
    const QString english = QString::fromUtf8(runHere({"--help"}, canned).out);
    const test::MarkedTranslation marked;
    const Outcome o = runHere({"--help"}, canned);
    EXPECT_EQ(o.status, 0);
    const QString translated = QString::fromUtf8(o.out);
    // The only text outside translated parts is the two newlines the program adds.
    EXPECT_EQ(test::MarkedTranslation::untranslatedPartsOf(translated), "\n\n") << o.out.toStdString();
    EXPECT_EQ(test::MarkedTranslation::unmarked(translated), english);
}

struct MessageCase {
    const char* situation;
    QStringList args;
    enum Tool { Canned, Missing, Tangled } tool = Canned;
};

class FindMessages : public FindCommand, public ::testing::WithParamInterface<MessageCase> {
protected:
    // Tangled writes a tool whose Comment value is too complex for the pattern in that case.
    QString toolFor(MessageCase::Tool tool) {
        if (tool == MessageCase::Missing)
            return "/nonexistent/exiftool";
        if (tool == MessageCase::Canned)
            return canned;
        const QString tangled = dir.filePath("tangled-exiftool");
        test::writeCannedExifTool(tangled,
                                  "Comment                         : " + QByteArray(40, 'a') + "c ab\\n");
        return tangled;
    }
};

// Every line on standard error is a translated text after the program's name (its arguments may
// be translated texts too), and reads as before without a translation.
TEST_P(FindMessages, EachLineOnStandardErrorIsTranslated) {
    const MessageCase& c = GetParam();
    const QString tool = toolFor(c.tool);
    // English output is captured first, before the marked translation is installed.
    const QString english = QString::fromUtf8(runHere(c.args, tool).err);
    const test::MarkedTranslation marked;
    const Outcome o = runHere(c.args, tool);
    EXPECT_EQ(o.status, 2);
    const QString err = QString::fromUtf8(o.err);
    ASSERT_TRUE(err.endsWith(u'\n')) << o.err.toStdString();
    for (const QString& line : err.chopped(1).split(u'\n')) {
        ASSERT_TRUE(line.startsWith("glimmerine-find: ")) << line.toStdString();
        // 17 is the length of the "glimmerine-find: " prefix checked on the line before;
        // everything after it must be translated text.
        EXPECT_EQ(test::MarkedTranslation::untranslatedPartsOf(line.mid(17)), "") << line.toStdString();
    }
    // A counted text's English comes from its English translation, which the marking stands before.
    if (c.tool != MessageCase::Tangled) {
        EXPECT_EQ(test::MarkedTranslation::unmarked(err), english);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FindMessages, ::testing::Values(
    MessageCase{"UnknownOption",        {"--colour", "Canon", "a.jpg"}},
    MessageCase{"UnknownFormat",        {"--format", "xml", "x", "a.jpg"}},
    MessageCase{"BadTimeout",           {"--timeout", "soon", "x", "a.jpg"}},
    MessageCase{"CompareWithRegex",     {"--compare", "--regex", "ISO 5", "a.jpg"}},
    MessageCase{"NoFile",               {"Canon"}},
    MessageCase{"TagsWithoutFiles",     {"--tags"}},
    MessageCase{"BlankPhrase",          {"  ", "a.jpg"}},
    MessageCase{"InvalidRegex",         {"--regex", "(canon", "a.jpg"}},
    MessageCase{"ConditionWithHint",    {"--compare", "ISO >= high", "a.jpg"}},
    MessageCase{"ConditionUnknownUnit", {"--compare", "Focal Length > 5 furlongs", "a.jpg"}},
    MessageCase{"UnclosedQuote",        {"--compare", "Make = \"Canon", "a.jpg"}},
    MessageCase{"ExifToolMissing",      {"Canon", "a.jpg"}, MessageCase::Missing},
    MessageCase{"DeviceNamedDirectly",  {"-q", "--no-cache", "Canon", "/dev/zero", "a.jpg"}},
    MessageCase{"MisspeltTagAndNoFile", {"-q", "--no-cache", "--compare", "no Copyrigth; Make ~ Canon", "a.jpg", "gone.jpg"}},
    MessageCase{"PatternTooComplex",    {"-q", "--no-cache", "--tag", "Comment", "--regex", "--", "(a+)+b", "a.jpg"},
                MessageCase::Tangled}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

TEST_F(FindCommand, HelpAndVersion) {
    Outcome o = run({"--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.startsWith("Usage: glimmerine-find"));
    EXPECT_TRUE(o.out.contains("  --compare "));
    o = run({"--version"});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.startsWith("glimmerine-find "));
}

// Files whose values were written with ExifTool, found by comparing what it prints back.
class FindCompare : public FindCommand {
protected:
    struct Photo {
        const char* name;
        int iso;
        double focalLength;
        const char* taken;
    };
    // clang-format off
    static constexpr Photo Photos[] = {
        {"long.jpg",   3200, 150, "2019:07:04 10:00:00"},
        {"low.jpg",    400,  150, "2019:06:01 00:00:00"},
        {"short.jpg",  1600, 50,  "2019:09:01 00:00:00"},
        {"edge.jpg",   800,  200, "2018:12:31 23:59:59"},
    };
    // clang-format on

    void SetUp() override {
        FindCommand::SetUp();
        for (const Photo& p : Photos) {
            names << p.name;
            // ExifTool writes the values into a generated image, so the real tool reads them back
            // in the tests.
            test::makeImage(dir.filePath(p.name));
            test::writeTags(dir.filePath(p.name),
                            {QString("-ISO=%1").arg(p.iso), QString("-FocalLength=%1").arg(p.focalLength),
                             QString("-DateTimeOriginal=%1").arg(p.taken)});
        }
    }

    QStringList names;
};

TEST_F(FindCompare, EveryConditionHoldsOnALineOfTheFile) {
    const Outcome o = run(
        QStringList{"-q", "--no-cache", "--format", "tsv", "--compare", "ISO >= 800; Focal Length 100..200"} +
        names);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    QByteArray expected;
    for (const Photo& p : Photos) {
        // Of the four, long (3200, 150) and edge (800, 200) pass both conditions, and the range
        // 100..200 includes its ends.
        if (p.iso >= 800 && p.focalLength >= 100 && p.focalLength <= 200)
            // ExifTool prints the focal length twice, from the EXIF tag and its composite.
            expected += QString("%1\tISO\t%2\n%1\tFocal Length\t%3.0 mm\n%1\tFocal Length\t%3.0 mm\n")
                            .arg(p.name)
                            .arg(p.iso)
                            .arg(p.focalLength)
                            .toUtf8();
    }
    EXPECT_EQ(o.out, expected);
    // Two files with three lines each give six lines.
    EXPECT_EQ(expected.count('\n'), 6); // two files of four

    const Outcome summer = run(QStringList{"-q", "--no-cache", "--format", "tsv", "--compare",
                                           "Date/Time Original 2019-06..2019-08"} +
                               names);
    // 2019-06..2019-08 covers whole months: 2019:07:04 and 2019:06:01 fall inside, 2019:09:01 and
    // a 2018 date do not.
    EXPECT_EQ(summer.out, "long.jpg\tDate/Time Original\t2019:07:04 10:00:00\n"
                          "low.jpg\tDate/Time Original\t2019:06:01 00:00:00\n");

    // With every tag, the pattern sees the group; --tag narrows the rows shown as with text.
    const Outcome grouped = run(QStringList{"-q", "--no-cache", "--format", "tsv", "--all-tags", "--tag",
                                            "*ISO", "--compare", "[[]ExifIFD] ISO > 1000; < 2019"} +
                                names);
    EXPECT_EQ(grouped.out, "long.jpg\t[ExifIFD] ISO\t3200\nshort.jpg\t[ExifIFD] ISO\t1600\n");
    const Outcome none = run(QStringList{"-q", "--no-cache", "--compare", "ISO > 5000"} + names);
    // No file has an ISO over 5000, so the status is 1 and nothing is printed.
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
}

TEST_F(FindCompare, ValuesCachedByATextSearchServeAComparison) {
    QTemporaryDir cacheHome;
    const QByteArray savedCacheHome = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    // A text search with the real tool fills the cache with every tag of the four files.
    EXPECT_EQ(run(QStringList{"-q", "2019"} + names).status, 0);
    // A tool that reads nothing right: rows from it would show.
    const QString other = sameVersionTool("ISO                             : 99999\\n");
    const Outcome o = run(QStringList{"-q", "--format", "tsv", "--compare", "ISO > 1000"} + names, other);
    EXPECT_EQ(o.out, "long.jpg\tISO\t3200\nshort.jpg\tISO\t1600\n");
    // A condition without a tag tries every line the cache holds, in the file's order.
    const Outcome any = run(
        QStringList{"-q", "--format", "tsv", "--compare", "Focal Length 100..200; > 3000"} + names, other);
    EXPECT_EQ(any.out,
              "long.jpg\tISO\t3200\nlong.jpg\tFocal Length\t150.0 mm\nlong.jpg\tFocal Length\t150.0 mm\n");
    qputenv("XDG_CACHE_HOME", savedCacheHome);
}

// A row found by absence carries the condition as its tag and no value, in every format; a tag
// that no line had is named on standard error, and changes nothing else.
TEST_F(FindCompare, ARowFoundByAbsenceInEveryFormatAndAMisspeltTagIsTold) {
    const std::pair<const char*, QByteArray> formats[] = {
        {"tsv", "long.jpg\tISO\t3200\nlong.jpg\tno Copyrigth\t\n"},
        {"csv", "Image,Metadata Tag,Value\r\nlong.jpg,ISO,3200\r\nlong.jpg,no Copyrigth,\r\n"},
        {"aligned",
         "Image   \tMetadata Tag\tValue\r\nlong.jpg\tISO         \t3200\r\nlong.jpg\tno Copyrigth\t\r\n"},
        {"jsonl", "{\"path\":\"long.jpg\",\"tag\":\"ISO\",\"value\":\"3200\"}\n"
                  "{\"path\":\"long.jpg\",\"tag\":\"no Copyrigth\",\"value\":\"\"}\n"},
    };
    // Each format is checked in a separate run, and SCOPED_TRACE names the format in any failure.
    for (const auto& [format, expected] : formats) {
        SCOPED_TRACE(format);
        const Outcome o =
            run(QStringList{"-q", "--no-cache", "--format", format, "--compare", "no Copyrigth; ISO > 3000"} +
                names);
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, expected);
        // The warning names only the tag part of the misspelt condition, and the status stays 0.
        EXPECT_EQ(o.err, "glimmerine-find: No line's tag matched 'Copyrigth'.\n");
    }
    const Outcome found =
        run(QStringList{"-q", "--no-cache", "--format", "tsv", "--compare", "has ISO; ISO > 3000"} + names);
    EXPECT_EQ(found.out, "long.jpg\tISO\t3200\n");
    EXPECT_EQ(found.err, "");
}

} // namespace
