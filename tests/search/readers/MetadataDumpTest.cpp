// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/readers/MetadataDump.h"

#include "common/NativeText.h"
#include "platform/ProcessStarter.h"
#include "search/readers/WorkingFolder.h"
#include "support/Fixtures.h"
#include "support/Situation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// This returns the first line with the tag. "<absent>" is a value that cannot be confused with an
// empty value.
QString valueOf(const std::vector<MetadataLine>& lines, const QString& tag) {
    for (const MetadataLine& line : lines) {
        if (line.tag == tag)
            return line.value;
    }
    return QStringLiteral("<absent>");
}

// This gives the position of the first line with the tag, or -1 when no line has it.
int indexOf(const std::vector<MetadataLine>& lines, const QString& tag) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].tag == tag)
            return int(i);
    }
    return -1;
}

class MetadataDumpTest : public ::testing::Test {
protected:
    QtProcessStarter processes;
    WorkingFolder folder;
    // Members are built in declaration order, so processes and folder exist before dump is
    // constructed from them.
    MetadataDump dump{processes, folder};
    QTemporaryDir images;
};

TEST_F(MetadataDumpTest, RealExifToolLinesInItsOrder) {
    // The tool must be found before linesOf runs, and ASSERT stops the test when it is not.
    ASSERT_TRUE(dump.ensureTool());
    const QString path = images.filePath("harbour.jpg");
    test::makeCanonImage(path);

    const auto lines = dump.linesOf(path);
    EXPECT_EQ(valueOf(lines, "Make"), "Canon");
    EXPECT_EQ(valueOf(lines, "Camera Model Name"), "Canon EOS 5D");
    EXPECT_EQ(valueOf(lines, "Date/Time Original"), "2019:05:01 10:22:33");
    EXPECT_EQ(valueOf(lines, "GPS Altitude"), "352.6 m Above Sea Level");
    EXPECT_EQ(valueOf(lines, "File Name"), "harbour.jpg");
    // The comment mentions a Directory, so that line is skipped with ExifTool's own Directory line.
    EXPECT_EQ(valueOf(lines, "Comment"), "<absent>");
    EXPECT_EQ(valueOf(lines, "Directory"), "<absent>");
    EXPECT_EQ(valueOf(lines, "ExifTool Version Number"), "<absent>");
    // Line order follows the report, so File Name comes before Make.
    EXPECT_LT(indexOf(lines, "File Name"), indexOf(lines, "Make"));
    EXPECT_LT(indexOf(lines, "Make"), indexOf(lines, "Camera Model Name"));
    // Nothing is left behind in the working folder.
    EXPECT_FALSE(QFile::exists(folder.scriptPath()));
    EXPECT_FALSE(QFile::exists(folder.dumpPath()));
}

TEST_F(MetadataDumpTest, FileNamesThatTryToBreakOutAreReadAndRunNothing) {
    ASSERT_TRUE(dump.ensureTool());
    // The children run in the images folder, so an injected "touch INJECTED" would land there.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(images.path());
    const QString marker = images.filePath("INJECTED");
    const QByteArray markerNative = "INJECTED";
    // Each name carries quotes, shell substitutions, separators, a newline, a leading dash, or (in
    // the last) a lone Latin-1 byte that is not valid UTF-8.
    const QList<QByteArray> names = {
        "it's a \"quoted\" photo.jpg",
        "$(touch " + markerNative + ").jpg",
        "`touch " + markerNative + "`.jpg",
        "a; touch " + markerNative + ".jpg",
        "two  spaces & pipe | here.jpg",
        "new\nline.jpg",
        "-ver.jpg",
        "caf\xe9 latin1.jpg",
    };
    const QString source = images.filePath("source.jpg");
    test::makeCanonImage(source);
    QFile sourceFile(source);
    ASSERT_TRUE(sourceFile.open(QIODevice::ReadOnly));
    const QByteArray content = sourceFile.readAll();

    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toStdString());
        // The path is built from raw bytes, so the file on disk has exactly these names.
        // decodeBytes then turns them into the QString that linesOf takes.
        const QByteArray native = QFile::encodeName(images.path()) + '/' + name;
        test::writeRawFile(native, content);
        const QString path = decodeBytes(native);
        const auto lines = dump.linesOf(path);
        EXPECT_EQ(valueOf(lines, "Make"), "Canon");
        EXPECT_NE(valueOf(lines, "File Name"), "<absent>");
    }
    // A name starting with "-" reached ExifTool as a file, not as an option, from any folder.
    const auto lines = dump.linesOf(QStringLiteral("-ver.jpg"));
    // The current folder is restored before the checks, so the process is left unchanged whatever
    // they find.
    QDir::setCurrent(saved);
    EXPECT_EQ(valueOf(lines, "File Name"), "-ver.jpg");
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(MetadataDumpTest, UnreadableFilesGiveNoLines) {
    ASSERT_TRUE(dump.ensureTool());
    // A file that does not exist gives an empty vector.
    EXPECT_TRUE(dump.linesOf(images.filePath("missing.jpg")).empty());
    const QString text = images.filePath("notes.txt");
    test::writeFile(text, "not an image");
    // ExifTool still reports what it knows of any file: its name, size and type.
    EXPECT_EQ(valueOf(dump.linesOf(text), "File Name"), "notes.txt");
}

// What a stand-in ExifTool writes into the dump, and the bound the report is read under.
struct BoundCase {
    const char* situation;
    qint64 reportBytes; // -1: writes without end
    qint64 limit;
    // This says whether the report is expected to be read or refused.
    bool read;
};

class ReportBound : public MetadataDumpTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(ReportBound, AReportPastTheBoundIsNotReadAndNotKept) {
    const BoundCase& c = GetParam();
    const QString tool = images.filePath("wordy-exiftool");
    const QString report = images.filePath("report.txt");
    qsizetype noteSize = 0;
    if (c.reportBytes >= 0) {
        QByteArray text = "Make                            : Canon\n";
        text += "Note                            : ";
        // noteSize is chosen so that the two header lines, noteSize x's and the final LF together
        // come to exactly reportBytes.
        noteSize = c.reportBytes - text.size() - 1;
        text += QByteArray(noteSize, 'x') + '\n';
        test::writeFile(report, text);
        // The script drops a leading "-config" and its argument, then prints the report, then
        // prints its second argument. With arguments shaped like DumpCommandLine's, that second
        // argument is the end marker.
        test::writeFile(tool, "#!/bin/sh\n[ \"$1\" = -config ] && shift 2\ncat '" +
                                  QFile::encodeName(report) + "'\nprintf '%s\\n' \"$2\"\n");
    } else {
        // yes repeats its line forever, so the report has no end marker and only the bound can
        // stop the read.
        test::writeFile(tool, "#!/bin/sh\nexec yes 'Note                            : endless'\n");
    }
    // The permissions are owner read, write and execute only, which lets the script be run.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dump.useTool(tool);
    test::writeFile(images.filePath("a.jpg"), "x");

    // The third argument is the byte bound from the case.
    const ReadOutcome outcome = dump.readOnce(images.filePath("a.jpg"), 60000, c.limit);
    if (c.read) {
        EXPECT_TRUE(outcome.wasRead()) << outcome.problem.toStdString();
        EXPECT_EQ(valueOf(outcome.lines, "Make"), "Canon");
        EXPECT_EQ(valueOf(outcome.lines, "Note").size(), noteSize);
    } else {
        EXPECT_EQ(outcome.status, ReadOutcome::Status::Failed);
        // The bound of 4096 bytes appears in the message as 4 kB.
        EXPECT_EQ(outcome.problem, "too large to read: its report runs past 4 kB");
    }
    // The dump file is removed whether the report was read or refused.
    EXPECT_FALSE(QFile::exists(folder.dumpPath()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ReportBound, ::testing::Values(
    BoundCase{"a report of exactly the bound is read",  4096, 4096, true},
    BoundCase{"a report a byte past it is too large",   4097, 4096, false},
    BoundCase{"a report without end is ended",          -1,   4096, false}),
    test::SituationName());
// clang-format on

TEST(DumpCommandLine, QuotesEveryPathForTheShell) {
    // Each path is single-quoted for the shell, and an embedded quote becomes '\''. The tool's
    // output is redirected into the dump file.
    EXPECT_EQ(DumpCommandLine("/usr/bin/exiftool", "/p/it's.jpg", "/t/dump.txt"),
              "exec '/usr/bin/exiftool' -echo3 '{end of report}' '/p/it'\\''s.jpg' > '/t/dump.txt'");
    // A relative path that starts with "-" gets a "./" prefix.
    EXPECT_EQ(DumpCommandLine("/x/exiftool", "-a.jpg", "/t/d.txt"),
              "exec '/x/exiftool' -echo3 '{end of report}' './-a.jpg' > '/t/d.txt'");
}

TEST(EnsureTool, MissingOrBrokenToolIsRefused) {
    QtProcessStarter processes;
    WorkingFolder folder;
    MetadataDump dump(processes, folder);
    const QByteArray saved = qgetenv("GLIMMERINE_EXIFTOOL");

    qputenv("GLIMMERINE_EXIFTOOL", "/nonexistent/exiftool");
    EXPECT_FALSE(dump.ensureTool());
    // A tool named by the variable is accepted, and it becomes the reported toolPath.
    qputenv("GLIMMERINE_EXIFTOOL", STANDIN_TOOL);
    EXPECT_TRUE(dump.ensureTool());
    EXPECT_EQ(dump.toolPath(), QStringLiteral(STANDIN_TOOL));

    if (saved.isNull())
        qunsetenv("GLIMMERINE_EXIFTOOL");
    else
        qputenv("GLIMMERINE_EXIFTOOL", saved);
}

TEST(WorkingFolder, PrivateUniqueAndRemoved) {
    QString firstPath;
    {
        // Two folders that exist at the same time must not share a dump path, and each must keep
        // its own contents.
        WorkingFolder first;
        WorkingFolder second;
        ASSERT_TRUE(first.isValid());
        ASSERT_TRUE(second.isValid());
        EXPECT_NE(first.dumpPath(), second.dumpPath());
        EXPECT_TRUE(first.path().startsWith(QDir(TemporaryFolder()).absolutePath() + "/glimmerine-"));
        // Group-read, other-read and other-write bits must all be clear.
        EXPECT_EQ(QFile::permissions(first.path()) &
                      (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
        test::writeFile(first.dumpPath(), "first");
        test::writeFile(second.dumpPath(), "second");
        QFile f(first.dumpPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "first");
        firstPath = first.path();
    }
    // Leaving the scope destroys first, and its folder is removed from disk.
    EXPECT_FALSE(QFile::exists(firstPath));
}

TEST(WorkingFolder, FollowsTemp) {
    QTemporaryDir temp;
    const QByteArray saved = qgetenv("TEMP");
    qputenv("TEMP", QFile::encodeName(temp.path()));
    WorkingFolder folder;
    EXPECT_TRUE(folder.path().startsWith(temp.path() + "/glimmerine-"));
    // An empty TEMP falls back to QDir::tempPath.
    qputenv("TEMP", "");
    EXPECT_EQ(TemporaryFolder(), QDir::tempPath());
    qputenv("TEMP", saved);
}

} // namespace

namespace {

TEST(MetadataDumpWithoutFolder, FailsTheFileAndTouchesNothingElsewhere) {
    const QByteArray saved = qgetenv("TEMP");
    // A TEMP that points to a nonexistent folder makes the folder invalid. TEMP is restored before
    // the ASSERT, so a failed assertion does not leave the environment changed.
    qputenv("TEMP", "/nonexistent/temporary/folder");
    WorkingFolder folder;
    const bool made = folder.isValid();
    qputenv("TEMP", saved);
    ASSERT_FALSE(made);

    QTemporaryDir images;
    test::makeCanonImage(images.filePath("a.jpg"));
    QtProcessStarter processes;
    MetadataDump dump(processes, folder);
    // useTool sets the tool directly, so no ensureTool call is needed.
    dump.useTool(QStringLiteral("exiftool"));
    const ReadOutcome outcome = dump.readOnce(images.filePath("a.jpg"));
    EXPECT_EQ(outcome.status, ReadOutcome::Status::Failed);
    // The failure names the working folder as its cause.
    EXPECT_TRUE(outcome.problem.contains("working folder")) << outcome.problem.toStdString();
    // Without its folder the script and the report would have been "/dump.sh" and "/dump.txt".
    EXPECT_FALSE(QFile::exists("/dump.sh"));
    EXPECT_FALSE(QFile::exists("/dump.txt"));
}

} // namespace
