/*
 * Runs the glimmerine-find binary as a child process in a temporary folder and checks its exit
 * status, standard output and standard error. The folder holds two one-byte JPEG names and a
 * canned ExifTool script that prints the same report for any file, so that output can be compared
 * exactly. run() chooses the tool through the GLIMMERINE_EXIFTOOL variable and waits for the
 * process to end. The tests cover the output layouts, exit statuses for bad input, folder walking,
 * and termination in the middle of a read. Two of them use the real ExifTool.
 */
#include "search/FindCommand.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>

using namespace glim;

namespace {

// What one command run leaves behind: its exit code and the bytes it wrote to each stream.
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
        // The script ignores its arguments, so every file seems to hold these four lines. The
        // Comment line carries a tab, a backslash and a carriage return, which the TSV check
        // expects escaped and the JSON check expects raw.
        test::writeFile(canned,
                        "#!/bin/sh\n"
                        "printf 'ExifTool Version Number         : 12.57\\n'\n"
                        "printf 'Make                            : Canon\\n'\n"
                        "printf 'Camera Model Name               : Canon EOS 5D\\n'\n"
                        "printf 'Comment                         : canon\\011box\\134x\\015end\\n'\n");
        // Without the owner's execute bit the command could not start the script.
        QFile::setPermissions(canned, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Only the canned script ever reads these files, so their one-byte content never matters.
        test::writeFile(dir.filePath("a.jpg"), "x");
        test::writeFile(dir.filePath("b.jpg"), "x");
    }

    // An empty tool leaves GLIMMERINE_EXIFTOOL as the inherited environment has it. A wait that
    // passes two minutes only records a failure; whatever was written so far is still returned.
    Outcome run(const QStringList& args, const QString& tool = {}) {
        QProcess p;
        // File names in args are relative, so they resolve against the temporary folder.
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
    // Each column is padded to its widest cell, the header included. "Camera Model Name" is 17
    // characters, so "Make" gets 13 spaces. "Canon EOS 5D" is 12, so "Canon" and "Value" get 7.
    // Each row ends with a tab and CRLF. With -c the lowercase "canon" in Comment does not match.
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

    // The -- ends the options. With -c only the Comment holds the lowercase phrase, so exactly one
    // JSON line is expected.
    o = run({"--format", "jsonl", "-c", "--", "canon", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 0);
    // trimmed() drops the final newline, so a single record splits into one element.
    const QList<QByteArray> lines = o.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    const QJsonObject object = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(object.value("path").toString(), "a.jpg");
    EXPECT_EQ(object.value("tag").toString(), "Comment");
    EXPECT_EQ(object.value("value").toString(), "canon\tbox\\x\rend");
}

TEST_F(FindCommand, RealExifToolOnARealImage) {
    test::makeCanonImage(dir.filePath("real.jpg"));
    // No tool is given, so the command finds ExifTool by itself. The lowercase "eos 5d" matches
    // the model without -c.
    const Outcome o = run({"--format", "jsonl", "eos 5d", "real.jpg"});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    const QJsonObject object = QJsonDocument::fromJson(o.out.trimmed()).object();
    EXPECT_EQ(object.value("tag").toString(), "Camera Model Name");
    EXPECT_EQ(object.value("value").toString(), "Canon EOS 5D");
    EXPECT_TRUE(o.err.isEmpty()) << "progress is only for terminals";
}

// One command line, whether the tool is missing, the exit status expected, and a text that
// standard error must contain.
struct StatusCase {
    const char* situation;
    QStringList args;
    bool missingTool;
    int status;
    const char* errorHolds;
};

class FindStatus : public FindCommand, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(FindStatus, ExitStatusAndMessage) {
    const StatusCase& c = GetParam();
    // A path that does not exist stands for an ExifTool that cannot be found.
    const Outcome o = run(c.args, c.missingTool ? QString("/nonexistent/exiftool") : canned);
    EXPECT_EQ(o.status, c.status) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(c.errorHolds)) << o.err.toStdString();
    // Status 2 is a refusal to search, so no rows may have been printed. Status 1 means nothing
    // matched, and 0 means something matched even when a file could not be read.
    if (c.status == 2) {
        EXPECT_TRUE(o.out.isEmpty());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, FindStatus, ::testing::Values(
    StatusCase{"no line matches",        {"Nikon", "a.jpg"},              false, 1, ""},
    StatusCase{"case-sensitive",         {"-c", "CANON", "a.jpg"},        false, 1, ""},
    StatusCase{"a blank phrase",         {"  ", "a.jpg"},                 false, 2, "the phrase is blank"},
    StatusCase{"no file",                {"Canon"},                       false, 2, "at least one file"},
    StatusCase{"an unknown option",      {"--colour", "Canon", "a.jpg"},  false, 2, "colour"},
    StatusCase{"an unknown format",      {"--format", "csv", "x", "a.jpg"}, false, 2, "unknown format"},
    StatusCase{"ExifTool missing",       {"Canon", "a.jpg"},              true,  2, "ExifTool could not be found"},
    StatusCase{"a file that is not there", {"Canon", "gone.jpg", "a.jpg"}, false, 0, "cannot read gone.jpg"},
    StatusCase{"a phrase after --",      {"--", "-ver", "a.jpg"},         false, 1, ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
// clang-format on

TEST_F(FindCommand, FoldersAreWalkedAndNarrowedByExtension) {
    QDir(dir.path()).mkpath("album/inner");
    test::writeFile(dir.filePath("album/z.JPG"), "x");
    test::writeFile(dir.filePath("album/notes.txt"), "x");
    // This file has the right extension, yet it is expected never to be searched.
    test::writeFile(dir.filePath("album/~temp.jpg"), "x");
    test::writeFile(dir.filePath("album/inner/y.jpg"), "x");
    // --ext jpg keeps z.JPG, so the extension is compared without case, and it drops notes.txt.
    // The folder's rows come before a.jpg, as on the command line, and its own file comes before
    // the subfolder's.
    Outcome o = run({"-c", "--format", "tsv", "--ext", "jpg", "Canon EOS", "album/", "a.jpg"}, canned);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, "album/z.JPG\tCamera Model Name\tCanon EOS 5D\n"
                     "album/inner/y.jpg\tCamera Model Name\tCanon EOS 5D\n"
                     "a.jpg\tCamera Model Name\tCanon EOS 5D\n");
    o = run({"-c", "--format", "tsv", "Canon EOS", "album"}, canned);
    EXPECT_EQ(o.out.count('\n'), 3); // every file type, ~temp.jpg still left out
}

TEST_F(FindCommand, TerminatedWhileWaitingLeavesNoChildAndNoWorkingFolder) {
    QTemporaryDir temp;
    const QString slow = dir.filePath("slow-exiftool");
    const QString pidFile = dir.filePath("tool.pid");
    // A -ver call is answered at once. Any other call writes the script's pid, and exec then keeps
    // that same pid for the 30-second sleep, so the file names the process that must go away with
    // the command.
    test::writeFile(slow, QString("#!/bin/sh\n[ \"$1\" = -ver ] && exec echo 12\necho $$ > '%1'\nexec sleep 30\n")
                              .arg(pidFile)
                              .toUtf8());
    QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess p;
    p.setWorkingDirectory(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GLIMMERINE_EXIFTOOL", slow);
    // The command's working folder is expected under TEMP, so pointing TEMP at a private folder
    // lets it be counted.
    env.insert("TEMP", temp.path());
    p.setProcessEnvironment(env);
    p.start(test::binDir() + "/glimmerine-find", {"Canon", "a.jpg"});
    // Wait until the tool is reading the file, then end the command as a user's Ctrl+C would.
    QElapsedTimer waited;
    waited.start();
    // Polls every 20 ms for up to a minute until the script has written its pid.
    while (waited.elapsed() < 60000 && !QFile::exists(pidFile))
        QThread::msleep(20);
    QThread::msleep(100);
    // Exactly one glimmerine-* folder exists while the read is in progress; it must be gone once
    // the command has ended.
    ASSERT_EQ(QDir(temp.path()).entryList({"glimmerine-*"}, QDir::Dirs).size(), 1);
    // On Unix terminate() sends SIGTERM.
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit); // ended by the signal, as before
    EXPECT_TRUE(QDir(temp.path()).entryList({"glimmerine-*"}, QDir::Dirs).isEmpty());
    bool ok = false;
    QFile pid(pidFile);
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    // ok stays false when the file is empty or not a number.
    const int toolPid = pid.readAll().trimmed().toInt(&ok);
    ASSERT_TRUE(ok);
    // Gone, or a zombie waiting to be reaped by whoever adopted it.
    QThread::msleep(100);
    // In /proc/<pid>/stat the state letter follows the closing parenthesis of the command name, so
    // ") Z " marks a zombie. A file that cannot be opened means the process no longer exists.
    QFile stat(QString("/proc/%1/stat").arg(toolPid));
    const QByteArray state = stat.open(QIODevice::ReadOnly) ? stat.readAll() : QByteArray();
    EXPECT_TRUE(state.isEmpty() || state.contains(") Z ")) << state.toStdString();
}

TEST(TsvField, EscapesTheSeparatorsAndTheEscape) {
    // A tab, newline, carriage return or backslash each becomes a backslash and a letter, with the
    // backslash doubled. Other characters, non-ASCII ones included, pass through unchanged.
    EXPECT_EQ(TsvField(u"a\tb\nc\rd\\e"), "a\\tb\\nc\\rd\\\\e");
    EXPECT_EQ(TsvField(u"plain café"), "plain café");
}

TEST_F(FindCommand, HelpAndVersion) {
    Outcome o = run({"--help"});
    EXPECT_EQ(o.status, 0);
    // Only the start of each text is checked, so wording after the program name is free to change.
    EXPECT_TRUE(o.out.startsWith("Usage: glimmerine-find"));
    o = run({"--version"});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.out.startsWith("glimmerine-find "));
}

} // namespace
