// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerine-find's search when ExifTool's readers misbehave, run in-process.
#include "support/FindInProcess.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// A reader dies on one file while others wait in the readers: every other file is searched, and
// only the file that killed it is named.
TEST(FindReaders, ACrashCostsOnlyTheFileThatCausedIt) {
    QTemporaryDir dir;
    const QString faulty = dir.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty, 3);
    QStringList args{"--no-cache", "--format", "tsv", "EOS 5D"};
    for (const char* name : {"a-slow.jpg", "c-slow.jpg", "b-crash.jpg", "d.jpg", "e.jpg", "f.jpg"}) {
        test::makeCanonImage(dir.filePath(name));
        args << dir.filePath(name);
    }
    const test::FindOutcome o = test::RunFindInProcess(faulty, args);
    EXPECT_EQ(o.status, 2) << o.err.toStdString();
    EXPECT_EQ(o.out.count('\n'), 5) << o.out.toStdString() << o.err.toStdString();
    EXPECT_FALSE(o.out.contains("b-crash.jpg"));
    EXPECT_EQ(o.err.count("cannot read"), 1) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("cannot read " + QFile::encodeName(dir.filePath("b-crash.jpg"))))
        << o.err.toStdString();
}

// ExifTool's own error about opening the file makes the file unreadable: exit status 2, never a
// file read without a match.
TEST(FindReaders, AFileExifToolCouldNotOpenIsNamed) {
    QTemporaryDir dir;
    const QString canned = dir.filePath("canned-exiftool");
    test::writeCannedExifTool(canned, "ExifTool Version Number         : 12.57\\n"
                                      "File Name                       : a.jpg\\n"
                                      "Error                           : Error opening file\\n");
    test::writeFile(dir.filePath("a.jpg"), "x");
    const test::FindOutcome o =
        test::RunFindInProcess(canned, {"--no-cache", "Canon", dir.filePath("a.jpg")});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.contains("a.jpg: permission denied")) << o.err.toStdString();
}

} // namespace
