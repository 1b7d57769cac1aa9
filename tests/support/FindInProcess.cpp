// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindInProcess.h"

#include "app/cli/FindCommand.h"

#include <QFile>
#include <cstdio>

namespace glim::test {

namespace {

// Flushes any pending writes, rewinds, and reads the file in 4096-byte chunks until fread returns
// 0. It then closes the FILE, so each handle passed in is used up by this call.
QByteArray ContentOf(std::FILE* file) {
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

} // namespace

FindOutcome RunFindInProcess(const QString& tool, const QStringList& args) {
    const QByteArray saved = qgetenv("GLIMMERINE_EXIFTOOL");
    qputenv("GLIMMERINE_EXIFTOOL", QFile::encodeName(tool));
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // The fixed first element plays the program name, so `args` holds only the arguments.
    const int status = RunFindCommand(QStringList{"glimmerine-find"} + args, out, err);
    // isNull tells an unset variable from an empty one, so the variable is unset again only if it
    // was unset before.
    if (saved.isNull())
        qunsetenv("GLIMMERINE_EXIFTOOL");
    else
        qputenv("GLIMMERINE_EXIFTOOL", saved);
    return {status, ContentOf(out), ContentOf(err)};
}

} // namespace glim::test
