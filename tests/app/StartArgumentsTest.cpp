// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/StartArguments.h"
#include "common/NativeText.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// One parsing case: a name used as the test's suffix, the arguments after the program's name, and
// the expected action and paths.
struct ArgumentsCase {
    const char* situation;
    std::vector<QByteArray> arguments; // after the program's name
    StartRequest::Action action;
    QStringList paths;
};

class StartArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(StartArgumentsTest, Reads) {
    // The parser takes the whole argument vector, so the program's name goes first and is not
    // itself read as a path.
    std::vector<QByteArray> arguments{"glimmerine"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    // Relative paths are resolved against the working folder passed here, not the test's own
    // working folder.
    const StartRequest request = ParseStartArguments(arguments, "/home/ann");
    EXPECT_EQ(request.action, GetParam().action);
    EXPECT_EQ(request.paths, GetParam().paths);
    // A problem text is expected exactly for Refuse, and must be empty for every other action.
    EXPECT_EQ(request.problem.isEmpty(), GetParam().action != StartRequest::Action::Refuse);
}

using A = StartRequest::Action;
// Decoded with the same function the program uses, so the expected path holds the stray byte just
// as the parser keeps it.
const QString Odd = decodeBytes("/home/ann/caf\xe9.jpg");

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StartArgumentsTest, ::testing::Values(
    ArgumentsCase{"Nothing",                 {},                                   A::Start,   {}},
    ArgumentsCase{"RelativeMadeAbsolute",    {"a.jpg", "../b/./c.jpg", "/x/y/"},   A::Start,   {"/home/ann/a.jpg", "/home/b/c.jpg", "/x/y"}},
    ArgumentsCase{"OddBytesKept",            {"caf\xe9.jpg"},                       A::Start,   {Odd}},
    ArgumentsCase{"DashDashMakesAllFiles",   {"--", "-x.jpg", "--help", "--"},     A::Start,   {"/home/ann/-x.jpg", "/home/ann/--help", "/home/ann/--"}},
    ArgumentsCase{"LoneDashIsAFile",         {"-"},                                A::Start,   {"/home/ann/-"}},
    ArgumentsCase{"HelpWinsOverAnUnknown",   {"-style", "fusion", "--help"},       A::Help,    {}},
    ArgumentsCase{"ShortHelp",               {"a.jpg", "-h"},                      A::Help,    {}},
    ArgumentsCase{"Version",                 {"--version"},                        A::Version, {}},
    ArgumentsCase{"UnknownOptionRefused",    {"a.jpg", "-x"},                      A::Refuse,  {}}),
    [](const auto& info) { return std::string(info.param.situation); });
// clang-format on

// Without a display the application object cannot be made: help and the version must not need it.
class NoDisplayTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// Runs the built program as a child process, so that a failed start of the application object
// shows as a non-zero exit or a crash.
TEST_P(NoDisplayTest, PrintsAndExitsZero) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    // Forcing the xcb platform with no display variables set means any attempt to create the
    // application object would fail.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(GLIMMERINE_BIN_DIR "/glimmerine"), {GetParam().first});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // On failure, standard error is printed to show why the program did not exit cleanly.
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    // Only the start of standard output is compared, so the remaining help or version text may
    // change freely.
    EXPECT_TRUE(program.readAllStandardOutput().startsWith(GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(Options, NoDisplayTest,
                         ::testing::Values(std::pair{"--help", "Usage: glimmerine"},
                                           std::pair{"--version", "Glimmerine "}),
                         [](const auto& info) { return std::string(info.param.first + 2); });

} // namespace
