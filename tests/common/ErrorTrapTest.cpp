// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ErrorTrap.h"

#include "common/RuntimeError.h"
#include "fakes/FakeServices.h"

#include <gtest/gtest.h>

using namespace glim;
using glim::test::FakeMessageBoxes;

namespace {

// Every box text ends with this fixed line, placed after two carriage returns.
const QString Tail =
    QStringLiteral("\r\rPlease email screenshot of this message to support@tarnwick.example");

TEST(ErrorBoxText, HandlerAndFolderWalkLocations) {
    // The expected text is the message, a CRLF, the prefixed form and handler joined by dots, and
    // the line number, followed by Tail.
    EXPECT_EQ(errorBoxText(QStringLiteral("File not found"),
                           {QStringLiteral("Form1"), QStringLiteral("PushButton12_Click"), {}}, 110),
              QStringLiteral("File not found\r\nin Vellisar2021/08/31.Form1.PushButton12_Click at line 110") +
                  Tail);
    // folderWalkLocation supplies a fixed location for the folder walk, so only the message and
    // line number vary.
    EXPECT_EQ(errorBoxText(QStringLiteral("Permission denied"), folderWalkLocation(), 140),
              QStringLiteral(
                  "Permission denied\r\nin Corbanet2021/08/31.AddFolder.GetSubDirectories2016 at line 140") +
                  Tail);
}

TEST(ErrorTrap, FailingStepIsReportedAndHandlerGoesOn) {
    FakeMessageBoxes boxes;
    ErrorTrap trap(boxes, {QStringLiteral("Form1"), QStringLiteral("PushButton7_Click"), {}});
    QStringList ran;
    // Each step runs under its line number. The step that throws is caught and reported, and the
    // step after it still runs.
    trap(100, [&] { ran << "100"; });
    trap(110, [&] { throw RuntimeError(QStringLiteral("Bad file name"), 52); });
    trap(120, [&] { ran << "120"; });

    EXPECT_EQ(ran, (QStringList{"100", "120"}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("Bad file name\r\nin Vellisar2021/08/31.Form1.PushButton7_Click at line 110") +
                  Tail);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Application Error"));
    EXPECT_EQ(boxes.shown[0].icon, MessageBoxes::Icon::Exclamation);
    EXPECT_EQ(trap.failures(), 1);
}

TEST(ErrorTrap, FailingConditionalGoesIntoItsFirstBranch) {
    FakeMessageBoxes boxes;
    ErrorTrap trap(boxes, {QStringLiteral("Main"), QStringLiteral("SaveListviewProperlySpaced"), {}});
    QString branch;
    // Even a plain std::runtime_error has its what text shown in the box, and a condition that
    // throws makes test return true.
    if (trap.test(130, []() -> bool { throw std::runtime_error("Subscript out of range"); }))
        branch = "first";
    else
        branch = "second";
    EXPECT_EQ(branch, "first");
    ASSERT_EQ(boxes.shown.size(), 1u);
    // Only the start of the text is checked, since Tail follows it.
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        "Subscript out of range\r\nin Vellisar2021/08/31.Main.SaveListviewProperlySpaced at line 130"));

    // A test that does not fail takes its ordinary branch and shows nothing.
    EXPECT_FALSE(trap.test(140, [] { return false; }));
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST(RuntimeError, ErrnoMapsToTheNumbersTheWalkTellsApart) {
    // The flag decides between two numbers for ENOENT: false gives FileNotFound and true gives
    // PathNotFound. ENOTDIR with true also gives PathNotFound, and both access errors give
    // PermissionDenied.
    EXPECT_EQ(errorFromErrno(ENOENT, "/x", false).number(), FileNotFound);
    EXPECT_EQ(errorFromErrno(ENOENT, "/x", true).number(), PathNotFound);
    EXPECT_EQ(errorFromErrno(ENOTDIR, "/x", true).number(), PathNotFound);
    EXPECT_EQ(errorFromErrno(EACCES, "/x", true).number(), PermissionDenied);
    EXPECT_EQ(errorFromErrno(EPERM, "/x", false).number(), PermissionDenied);
}

} // namespace
