// SPDX-License-Identifier: GPL-3.0-or-later
// glimmerine-find's search when ExifTool's readers misbehave, run in-process.
#include "app/cli/FindCommand.h"
#include "support/Fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

using namespace glim;

namespace {

struct Outcome {
    int status;
    QByteArray out;
    QByteArray err;
};

QByteArray contentOf(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, qsizetype(n));
    std::fclose(file);
    return bytes;
}

Outcome findWith(const QString& tool, const QStringList& args) {
    const QByteArray saved = qgetenv("GLIMMERINE_EXIFTOOL");
    qputenv("GLIMMERINE_EXIFTOOL", QFile::encodeName(tool));
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunFindCommand(args, out, err);
    if (saved.isNull())
        qunsetenv("GLIMMERINE_EXIFTOOL");
    else
        qputenv("GLIMMERINE_EXIFTOOL", saved);
    return {status, contentOf(out), contentOf(err)};
}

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
    const Outcome o = findWith(faulty, args);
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
    const Outcome o = findWith(canned, {"--no-cache", "Canon", dir.filePath("a.jpg")});
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.contains("a.jpg: permission denied")) << o.err.toStdString();
}

} // namespace
