// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fixtures.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace glim::test {

// Fills the image blue and paints a yellow rectangle over its middle half. With the default 32x24,
// the rectangle starts at (8,6) and is 16x12.
void makeImage(const QString& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QPainter painter(&image);
    painter.fillRect(width / 4, height / 4, width / 2, height / 2, QColor(240, 200, 60));
    // Painting is ended before save so that the QPainter no longer holds the image.
    painter.end();
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

void writeTags(const QString& path, const QStringList& arguments) {
    QProcess exiftool;
    // -q quiets ExifTool and -overwrite_original edits the file in place without a backup copy.
    // "--" ends the options, so the path is always read as a file name. The call waits at most 60
    // seconds.
    exiftool.start(QStringLiteral("exiftool"),
                   QStringList{QStringLiteral("-q"), QStringLiteral("-overwrite_original")} + arguments +
                       QStringList{QStringLiteral("--"), path});
    ASSERT_TRUE(exiftool.waitForFinished(60000));
    ASSERT_EQ(exiftool.exitCode(), 0) << exiftool.readAllStandardError().toStdString();
}

void makeCanonImage(const QString& path) {
    makeImage(path);
    writeTags(path, {QStringLiteral("-Make=Canon"), QStringLiteral("-Model=Canon EOS 5D"),
                     QStringLiteral("-Comment=Harbour at dawn, see Directory listing"),
                     QStringLiteral("-DateTimeOriginal=2019:05:01 10:22:33"),
                     QStringLiteral("-GPSAltitude=352.676"), QStringLiteral("-GPSAltitudeRef=0")});
}

// "ab ab" matches the pattern at once. Each slow value is "ab " repeated 35 times and then '!'.
// The '!' defeats the anchored $, and the nested quantifier retries every split of the words
// before failing. Keys are zero-padded to four digits, so slowValues=3 writes Note0001 to
// Note0003.
void makeBacktrackingPng(const QString& path, int slowValues) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    image.setText(QStringLiteral("Note0000"), QStringLiteral("ab ab"));
    const QString slow = QStringLiteral("ab ").repeated(35) + u'!';
    for (int i = 1; i <= slowValues; ++i)
        image.setText(QStringLiteral("Note%1").arg(i, 4, 10, QChar(u'0')), slow);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

void writeRawFile(const QByteArray& nativePath, const QByteArray& content) {
    // O_TRUNC empties an existing file, and 0644 applies only when the file is created, after the
    // umask.
    const int fd = ::open(nativePath.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << nativePath.toStdString();
    // No write is made for empty content, so the call just creates or truncates the file.
    if (!content.isEmpty()) {
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    }
    ::close(fd);
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // The QFile closes the file when it goes out of scope.
    file.write(content);
}

QString binDir() {
    return QStringLiteral(GLIMMERINE_BIN_DIR);
}

// `report` is spliced into a single-quoted printf format, so it must be printf-escaped and contain
// no single quote. A leading "-config X" pair is skipped. "-ver" prints 12.57, and "-echo3" prints
// the report and then its next argument. Without "-stay_open" among the arguments, the script
// prints the report and exits. With it, the script reads commands from stdin. "-ver" makes the
// next "-execute" print the version. "-echo4" takes the following line and writes it to stderr at
// the next execute. Each "-execute<n>" ends with "{ready<n>}". A "-stay_open" line ends the
// script.
void writeCannedExifTool(const QString& path, const QByteArray& report) {
    writeFile(path, "#!/bin/sh\n"
                    "report() { printf '" +
                        report +
                        "'; }\n"
                        "if [ \"$1\" = -config ]; then shift 2; fi\n"
                        "if [ \"$1\" = -ver ]; then echo 12.57; exit 0; fi\n"
                        "if [ \"$1\" = -echo3 ]; then report; printf '%s\\n' \"$2\"; exit 0; fi\n"
                        "case \" $* \" in *' -stay_open '*) ;; *) report; exit 0 ;; esac\n"
                        "ver=0; echo4=\n"
                        "while IFS= read -r line; do\n"
                        "  case \"$line\" in\n"
                        "    -ver) ver=1 ;;\n"
                        "    -echo4) IFS= read -r echo4 ;;\n"
                        "    -stay_open) exit 0 ;;\n"
                        "    -execute*) if [ $ver = 1 ]; then echo 12.57; else report; fi\n"
                        "      printf '{ready%s}\\n' \"${line#-execute}\"; printf '%s\\n' \"$echo4\" >&2\n"
                        "      ver=0; echo4= ;;\n"
                        "  esac\n"
                        "done\n");
    // The owner must be able to execute the script for it to be run as a program.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// `check` looks for "hang", "crash" or "slow" in each argument, or in each stdin line when run
// with -stay_open. "hang" makes "$0.hanging" and then sleeps forever. "crash" sends SIGKILL to the
// process group whose id is the script's pid. "slow" waits slowSeconds using select. Without
// -stay_open, the script execs the real exiftool in its place. With it, each line is checked and
// then piped to a real exiftool started with the same arguments, autoflushed so the line reaches
// it at once.
void writeFaultyExifTool(const QString& path, double slowSeconds) {
    writeFile(path,
              QByteArray("#!/usr/bin/perl\n"
                         "use strict; use warnings; use IO::Handle;\n"
                         "sub check { my $a = shift;\n"
                         "  if ($a =~ /hang/) { open(my $m, '>', \"$0.hanging\"); sleep 1000 while 1; }\n"
                         "  if ($a =~ /crash/) { kill 'KILL', -$$; }\n"
                         "  if ($a =~ /slow/) { select(undef, undef, undef, ") +
                  QByteArray::number(slowSeconds) +
                  "); } }\n"
                  "unless (grep { $_ eq '-stay_open' } @ARGV) {\n"
                  "  check($_) for @ARGV; exec('exiftool', @ARGV) or die; }\n"
                  "open(my $to, '|-', 'exiftool', @ARGV) or die;\n"
                  "$to->autoflush(1);\n"
                  "while (my $line = <STDIN>) { check($line); print $to $line; }\n"
                  "close $to;\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

HelpStart FindHelpUnder(const QList<QPair<QString, QString>>& settings) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The locale variables that would override LANG are removed first, so only the system
    // environment and `settings` decide the language.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(name);
    for (const auto& [name, value] : settings)
        env.insert(name, value);
    QProcess find;
    find.setProcessEnvironment(env);
    find.start(binDir() + "/glimmerine-find", {"--help"});
    // After 60 seconds without finishing, the default HelpStart is returned (exit code -1, empty
    // line).
    if (!find.waitForFinished(60000))
        return {};
    // section(u'\n', 0, 0) keeps everything before the first newline.
    return {find.exitCode(), QString::fromUtf8(find.readAllStandardOutput()).section(u'\n', 0, 0)};
}

} // namespace glim::test
