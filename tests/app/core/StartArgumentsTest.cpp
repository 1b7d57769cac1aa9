// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/StartArguments.h"

#include "common/NativeText.h"
#include "support/Fixtures.h"
#include "support/ScratchFolder.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// One row of the parse table: a label that becomes the test's name, the words given after the
// program's name, and the action and absolute paths the parse must produce.
struct ArgumentsCase {
    const char* situation;
    std::vector<QByteArray> arguments; // after the program's name
    StartRequest::Action action;
    QStringList paths;
};

// Parameterised over the ArgumentsCase rows of the Cases instantiation below.
class StartArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

// The program's own name is put first, as in argv, so each row lists only what follows it.
// Relative paths resolve against "/home/ann": "../b/./c.jpg" becomes "/home/b/c.jpg", and a
// trailing slash is dropped, so "/x/y/" becomes "/x/y".
TEST_P(StartArgumentsTest, Reads) {
    std::vector<QByteArray> arguments{"glimmerine"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const StartRequest request = ParseStartArguments(arguments, "/home/ann");
    // A row expecting Help, Version or Refuse also expects no paths, so a named file is not kept
    // once an option decides the outcome.
    EXPECT_EQ(request.action, GetParam().action);
    EXPECT_EQ(request.paths, GetParam().paths);
    // A problem text is expected exactly when the action is Refuse; every other action must leave
    // it empty.
    EXPECT_EQ(request.problem.isEmpty(), GetParam().action != StartRequest::Action::Refuse);
}

using A = StartRequest::Action;
// The expected path for the OddBytesKept row is made through the same decodeBytes, so the
// comparison does not depend on how the odd byte is turned into text.
const QString Odd = decodeBytes("/home/ann/caf\xe9.jpg");

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StartArgumentsTest, ::testing::Values(
    ArgumentsCase{"Nothing",                 {},                                   A::Start,   {}},
    ArgumentsCase{"RelativeMadeAbsolute",    {"a.jpg", "../b/./c.jpg", "/x/y/"},   A::Start,   {"/home/ann/a.jpg", "/home/b/c.jpg", "/x/y"}},
    ArgumentsCase{"OddBytesKept",            {"caf\xe9.jpg"},                       A::Start,   {Odd}},
    ArgumentsCase{"DashDashMakesAllFiles",   {"--", "-x.jpg", "--help", "--"},     A::Start,   {"/home/ann/-x.jpg", "/home/ann/--help", "/home/ann/--"}},
    ArgumentsCase{"LoneDashIsAFile",         {"-"},                                A::Start,   {"/home/ann/-"}},
    ArgumentsCase{"HelpWinsOverAnUnknown",   {"-x", "a.jpg", "--help"},            A::Help,    {}},
    ArgumentsCase{"ShortHelp",               {"a.jpg", "-h"},                      A::Help,    {}},
    ArgumentsCase{"Version",                 {"--version"},                        A::Version, {}},
    ArgumentsCase{"UnknownOptionRefused",    {"a.jpg", "-x"},                      A::Refuse,  {}},
    ArgumentsCase{"QtOptionsPassedOver",     {"-style", "fusion", "--platform", "xcb", "-reverse", "-style=plain", "a.jpg"},
                                                                                   A::Start,   {"/home/ann/a.jpg"}},
    ArgumentsCase{"QtOptionWithoutValue",    {"a.jpg", "-display"},                A::Refuse,  {}},
    ArgumentsCase{"QtOptionAfterDashDash",   {"--", "-style", "fusion"},           A::Start,   {"/home/ann/-style", "/home/ann/fusion"}}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

// What is there is kept, whatever it is; only names of nothing are left out.
TEST(PathsNotFound, OnlyNamesOfNothing) {
    // Real files on disk are needed, because PathsNotFound looks at the file system and not only
    // at the text of each path.
    test::ScratchFolder scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString file = scratch.filePath("a.jpg");
    test::writeFile(file, "x");
    // Written under the raw bytes of its name, then passed in in decoded form, so the lookup must
    // map the text back to those same bytes to find it.
    test::writeRawFile(scratch.nativePath() + "/caf\xe9.jpg", "x");
    const QString odd = decodeBytes(scratch.nativePath() + "/caf\xe9.jpg");
    const QString dangling = scratch.filePath("dangling.jpg");
    // The link's target gone.jpg is never made: the link exists but points at nothing, and the
    // expected list counts it as not found.
    ASSERT_TRUE(QFile::link(scratch.filePath("gone.jpg"), dangling));
    const QString missing = scratch.filePath("b.jpg");
    // A path below a regular file: its parent is no folder, so the path names nothing.
    const QString underAFile = file + "/c.jpg";
    // The input mixes present and absent names and gives missing twice. The result keeps only the
    // absent ones, in input order and with the duplicate, while the file, the folder and the
    // odd-byte file drop out.
    EXPECT_EQ(PathsNotFound({file, scratch.path(), missing, odd, dangling, underAFile, missing}),
              QStringList({missing, dangling, underAFile, missing}));
}

// One count of missing names and the line the message must end with.
struct NotFoundCase {
    const char* situation;
    int names;
    const char* lastLine;
};

class NotFoundTextTest : public ::testing::TestWithParam<NotFoundCase> {};

// Names are escaped as in every other box; ten are listed, the rest counted.
TEST_P(NotFoundTextTest, ListsTenAndCountsTheRest) {
    // The first name carries raw bytes that displayEscaped must change, which the inequality check
    // further down relies on.
    QStringList missing{decodeBytes("/home/ann/caf\xe9\x1b.jpg")};
    // Names 1 to names - 1 follow the first. With names = 10 the list ends in /home/ann/9.jpg,
    // which is the Ten row's last line.
    for (int i = 1; i < GetParam().names; ++i)
        missing << QStringLiteral("/home/ann/%1.jpg").arg(i);
    const QStringList lines = NotFoundText(missing).split(u'\n');
    EXPECT_EQ(lines.first(), "These files were not found:");
    EXPECT_EQ(lines[1], displayEscaped(missing.first()));
    EXPECT_NE(lines[1], missing.first());
    // A header line, at most ten names, and one extra line once there are more than ten. For
    // example, 1012 names give 1 + 10 + 1 = 12 lines, the last reading "and 1002 more.".
    EXPECT_EQ(lines.size(), 1 + std::min(GetParam().names, 10) + (GetParam().names > 10 ? 1 : 0));
    EXPECT_EQ(lines.last(), GetParam().lastLine);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counts, NotFoundTextTest, ::testing::Values(
    NotFoundCase{"Ten",    10,   "/home/ann/9.jpg"},
    NotFoundCase{"Eleven", 11,   "and 1 more."},
    NotFoundCase{"Many",   1012, "and 1002 more."}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

// Without a display the application object cannot be made: help, the version and the refusal of
// an unknown option must not need it.
struct NoDisplayCase {
    const char* situation;
    QStringList arguments;
    // Help and the version expect 0, and the refusal of an unknown option expects 2.
    int exitCode;
    const char* output; // what standard output starts with
    const char* error;  // what standard error starts with
};

// Parameterised over the NoDisplayCase rows of the Options instantiation below.
class NoDisplayTest : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplayTest, AnswersWithoutQt) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both display variables are removed and the platform is forced to xcb, so no display
    // connection can be made. An option that needed the application object would then fail instead
    // of answering.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    // GLIMMERINE_BIN_DIR comes from the build and is pasted into the literal, so the built program
    // itself is run.
    program.start(QStringLiteral(GLIMMERINE_BIN_DIR "/glimmerine"), GetParam().arguments);
    // Waits up to sixty seconds, so a hanging program fails the test instead of blocking the run.
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    const QByteArray error = program.readAllStandardError();
    // On a mismatch standard error is printed, to show why the program ended as it did.
    EXPECT_EQ(program.exitCode(), GetParam().exitCode) << error.toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().startsWith(GetParam().output));
    EXPECT_TRUE(error.startsWith(GetParam().error)) << error.toStdString();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, NoDisplayTest, ::testing::Values(
    NoDisplayCase{"Help",          {"--help"},                           0, "Usage: glimmerine", ""},
    NoDisplayCase{"Version",       {"--version"},                        0, "Glimmerine ",       ""},
    NoDisplayCase{"UnknownOption", {"-style", "fusion", "--bogus", "a"}, 2, "",
                  "glimmerine: unknown option --bogus (put -- before a file whose name begins with -)\n"}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

} // namespace
