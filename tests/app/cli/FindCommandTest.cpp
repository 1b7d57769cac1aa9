#include "app/cli/FindCommand.h"

#include "support/Fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

using namespace glim;

namespace {

struct Outcome {
    int status;
    QByteArray out;
    QByteArray err;
};

class FindCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // A stand-in ExifTool with a fixed report, so that the output can be compared byte for byte.
        canned = dir.filePath("canned-exiftool");
        test::writeCannedExifTool(canned, "ExifTool Version Number         : 12.57\\n"
                                          "Make                            : Canon\\n"
                                          "Camera Model Name               : Canon EOS 5D\\n"
                                          "Comment                         : canon\\011box\\134x\\015end\\n");
        test::writeFile(dir.filePath("a.jpg"), "x");
        test::writeFile(dir.filePath("b.jpg"), "x");
    }

    Outcome run(const QStringList& args, const QString& tool = {}) {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!tool.isEmpty())
            env.insert("GLIMMERINE_EXIFTOOL", tool);
        p.setProcessEnvironment(env);
        p.start(test::binDir() + "/glimmerine-find", args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }

    QTemporaryDir dir;
    QString canned;
};

TEST_F(FindCommand, AlignedLayoutByteForByte) {
    const Outcome o = run({"-c", "Canon", "a.jpg", "b.jpg"}, canned);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    const QByteArray expected = "Image\tMetadata Tag     \tValue       \t\r\n"
                                "a.jpg\tMake             \tCanon       \t\r\n"
                                "a.jpg\tCamera Model Name\tCanon EOS 5D\t\r\n"
                                "b.jpg\tMake             \tCanon       \t\r\n"
                                "b.jpg\tCamera Model Name\tCanon EOS 5D\t\r\n";
    EXPECT_EQ(o.out, expected);
}

TEST_F(FindCommand, TsvEscapesAndJsonLines) {
    Outcome o = run({"--format", "tsv", "canon", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.out, "a.jpg\tMake\tCanon\n"
                     "a.jpg\tCamera Model Name\tCanon EOS 5D\n"
                     "a.jpg\tComment\tcanon\\tbox\\\\x\\rend\n");

    o = run({"--format", "jsonl", "-c", "--", "canon", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 0);
    const QList<QByteArray> lines = o.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    const QJsonObject object = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(object.value("path").toString(), "a.jpg");
    EXPECT_EQ(object.value("tag").toString(), "Comment");
    EXPECT_EQ(object.value("value").toString(), "canon\tbox\\x\rend");
}

TEST_F(FindCommand, RealExifToolOnARealImage) {
    test::makeCanonImage(dir.filePath("real.jpg"));
    const Outcome o = run({"--format", "jsonl", "eos 5d", "real.jpg"});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(o.out.trimmed()).object();
    EXPECT_EQ(object.value("tag").toString(), "Camera Model Name");
    EXPECT_EQ(object.value("value").toString(), "Canon EOS 5D");
    EXPECT_TRUE(o.err.isEmpty()) << "progress is only for terminals";
}

struct StatusCase {
    const char* situation;
    QStringList args;
    bool missingTool;
    int status;
    const char* errorHolds;
    bool printsNothing = true;
};

class FindStatus : public FindCommand, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(FindStatus, ExitStatusAndMessage) {
    const StatusCase& c = GetParam();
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
    StatusCase{"InvalidPattern",         {"--regex", "(canon", "a.jpg"},         false, 2,
               "The regular expression is not valid: missing closing parenthesis at position 6."},
    StatusCase{"WholeWordMissesPart",    {"--word", "Cano", "a.jpg"},            false, 1, ""},
    StatusCase{"ExifToolMissing",        {"Canon", "a.jpg"},                     true,  2, "ExifTool could not be found"},
    StatusCase{"FileNotThereStillPrintsMatches", {"Canon", "gone.jpg", "a.jpg"}, false, 2, "cannot read gone.jpg", false},
    StatusCase{"DeviceNamedDirectly",    {"Canon", "/dev/zero"},                 false, 2, "not a regular file"},
    StatusCase{"PhraseAfterDoubleDash",  {"--", "-ver", "a.jpg"},                false, 1, ""}),
    [](const auto& info) { return std::string(info.param.situation); });
// clang-format on

TEST_F(FindCommand, FoldersAreWalkedAndNarrowedByExtension) {
    QDir(dir.path()).mkpath("album/inner");
    test::writeFile(dir.filePath("album/z.JPG"), "x");
    test::writeFile(dir.filePath("album/notes.txt"), "x");
    test::writeFile(dir.filePath("album/~temp.jpg"), "x");
    test::writeFile(dir.filePath("album/inner/y.jpg"), "x");
    Outcome o = run({"-c", "--format", "tsv", "--ext", "jpg", "Canon EOS", "album/", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "album/z.JPG\tCamera Model Name\tCanon EOS 5D\n"
                     "album/inner/y.jpg\tCamera Model Name\tCanon EOS 5D\n"
                     "a.jpg\tCamera Model Name\tCanon EOS 5D\n");
    o = run({"-c", "--format", "tsv", "Canon EOS", "album"}, canned);
    EXPECT_EQ(o.out.count('\n'), 3); // every file type, ~temp.jpg still left out
}

// Processes whose command line names something inside `folder`.
QStringList processesNaming(const QString& folder) {
    QStringList found;
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline("/proc/" + pid + "/cmdline");
        QFile stat("/proc/" + pid + "/stat");
        if (!cmdline.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = cmdline.readAll();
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
    while (!found.isEmpty() && waited.elapsed() < 5000) {
        QThread::msleep(20);
        found = processesNaming(folder);
    }
    return found;
}

TEST_F(FindCommand, HangsAndCrashesAreNamedAndTheOthersSearched) {
    const QString faulty = dir.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty);
    for (const char* name : {"first.jpg", "x-hang.jpg", "y-crash.jpg", "last.jpg"})
        test::makeCanonImage(dir.filePath(name));
    const Outcome o = run(
        {"--timeout", "6", "--format", "tsv", "EOS 5D", "first.jpg", "x-hang.jpg", "y-crash.jpg", "last.jpg"},
        faulty);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "first.jpg\tCamera Model Name\tCanon EOS 5D\n"
                     "last.jpg\tCamera Model Name\tCanon EOS 5D\n");
    EXPECT_TRUE(o.err.contains("cannot read x-hang.jpg: not read within 6 s")) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("cannot read y-crash.jpg")) << o.err.toStdString();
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
    env.insert("TEMP", temp.path());
    p.setProcessEnvironment(env);
    p.start(test::binDir() + "/glimmerine-find", {"Canon", "a-hang.jpg"});
    // Wait until the readers are up, then end the command as a user's Ctrl+C would.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000 && processesNaming(dir.path()).size() < 2)
        QThread::msleep(20);
    QThread::msleep(1500);
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit); // ended by the signal, as before
    EXPECT_EQ(processesLeftNaming(dir.path()), QStringList());
    EXPECT_TRUE(QDir(temp.path()).entryList({"glimmerine-*"}, QDir::Dirs).isEmpty());
}

TEST_F(FindCommand, ClosedOutputEndsQuietly) {
    test::makeCanonImage(dir.filePath("a.jpg"));
    QStringList args{"--format", "tsv", "a"};
    for (int i = 0; i < 40; ++i)
        args << "a.jpg";
    // The reader goes away after the first line, as with `| head -n 1`.
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    shell.start("bash",
                QStringList{"-c", "\"$0\" \"$@\" 2>err.txt | head -n 1 >/dev/null; echo \"${PIPESTATUS[0]}\"",
                            test::binDir() + "/glimmerine-find"} +
                    args);
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.readAllStandardOutput().trimmed(), "2");
    QFile err(dir.filePath("err.txt"));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_EQ(err.readAll(), QByteArray());
}

TEST_F(FindCommand, TheCacheServesRepeatSearchesAndCanBeBypassedOrEmptied) {
    QTemporaryDir cacheHome;
    const QByteArray savedCacheHome = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    QStringList names;
    for (int i = 0; i < 6; ++i) {
        names << QString("p%1.jpg").arg(i);
        test::makeCanonImage(dir.filePath(names.back()));
    }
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
    startFind(one, args);
    startFind(two, args);
    ASSERT_TRUE(one.waitForFinished(120000) && two.waitForFinished(120000));
    EXPECT_EQ(one.readAllStandardOutput(), expected);
    EXPECT_EQ(two.readAllStandardOutput(), expected);
    EXPECT_EQ(one.exitCode(), 0) << one.readAllStandardError().toStdString();
    EXPECT_EQ(two.exitCode(), 0) << two.readAllStandardError().toStdString();

    // A tool that answers the version probe as the real one does (its version, its modules, the
    // files its configuration loads) but reports otherwise shows where the rows come from.
    const QString other = dir.filePath("same-version-exiftool");
    test::writeCannedExifTool(other, "Camera Model Name               : Canon EOS 5D (canned)\\n");
    QFile script(other);
    ASSERT_TRUE(script.open(QIODevice::ReadWrite));
    QByteArray text = script.readAll().replace("if [ \"$1\" = -config ]",
                                               "case \"$3 $4\" in '-ver -v') exec exiftool \"$@\" ;; esac\n"
                                               "if [ \"$1\" = -config ]");
    script.resize(0);
    script.write(text);
    script.close();

    EXPECT_EQ(run(args, other).out, expected); // from the cache, not read again
    EXPECT_TRUE(run(QStringList{"--no-cache"} + args, other).out.contains("(canned)"));
    Outcome cleared = run({"--clear-cache"});
    EXPECT_EQ(cleared.status, 0) << cleared.err.toStdString();
    EXPECT_TRUE(run(args, other).out.contains("(canned)")); // emptied, so read again
    qputenv("XDG_CACHE_HOME", savedCacheHome);
}

TEST_F(FindCommand, WordsPatternsEveryTagAndCsv) {
    test::makeCanonImage(dir.filePath("photo.jpg"));
    Outcome o = run({"--format", "tsv", "--word", "--regex", "EOS\\s+5D", "photo.jpg"});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "photo.jpg\tCamera Model Name\tCanon EOS 5D\n");

    o = run({"--format", "tsv", "--all-tags", "--tag", "[[]IFD0] [MA]*", "canon", "photo.jpg"});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "photo.jpg\t[IFD0] Make\tCanon\n");

    o = run({"--format", "csv", "-c", "Canon", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "Image,Metadata Tag,Value\r\n"
                     "a.jpg,Make,Canon\r\n"
                     "a.jpg,Camera Model Name,Canon EOS 5D\r\n");
    o = run({"--format", "csv", "--tag", "nothing*", "Canon", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
}

TEST(TsvField, EscapesTheSeparatorsAndTheEscape) {
    EXPECT_EQ(TsvField(u"a\tb\nc\rd\\e"), "a\\tb\\nc\\rd\\\\e");
    EXPECT_EQ(TsvField(u"plain café"), "plain café");
}

TEST_F(FindCommand, HelpAndVersion) {
    Outcome o = run({"--help"});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.startsWith("Usage: glimmerine-find"));
    o = run({"--version"});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.startsWith("glimmerine-find "));
}

} // namespace
