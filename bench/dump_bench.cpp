// SPDX-License-Identifier: GPL-3.0-or-later
// Per-file cost of the metadata dump (script, wait, read, parse) against running ExifTool
// directly on the same files, in one run.
//   dump_bench [FILES...]   with no files, generates 40 small JPEGs and PNGs with metadata
#include "platform/ProcessStarter.h"
#include "search/readers/MetadataDump.h"
#include "search/readers/WorkingFolder.h"

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace glim;

// Writes count 640x480 images into dir, every fourth one a PNG and the rest JPEGs (img0.png,
// img1.jpg … img4.png), then tags them all in a single exiftool call so that every file carries
// the same metadata.
static QStringList generate(const QString& dir, int count) {
    QStringList files;
    for (int i = 0; i < count; ++i) {
        QImage image(640, 480, QImage::Format_RGB32);
        // The hue steps by 37 degrees and wraps at 360, so neighbouring images differ; for example
        // i = 10 gives 370 % 360 = 10.
        image.fill(QColor::fromHsv((i * 37) % 360, 160, 200));
        const QString path = QStringLiteral("%1/img%2.%3").arg(dir).arg(i).arg(i % 4 == 0 ? "png" : "jpg");
        image.save(path);
        files << path;
    }
    QProcess tag;
    tag.start("exiftool", QStringList{"-q", "-overwrite_original", "-Make=Canon", "-Model=Canon EOS 5D",
                                      "-Artist=Bench", "-DateTimeOriginal=2019:05:01 10:22:33",
                                      "-GPSAltitude=352.676", "-Keywords=harbour"} +
                              files);
    // Waiting with no timeout ensures the tags are written before anything is timed.
    tag.waitForFinished(-1);
    return files;
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    QStringList files = app.arguments().mid(1);
    if (files.isEmpty())
        files = generate(dir.path(), 40);
    const QString tool = LocateExifTool();

    // Warm the file cache and Perl's modules once.
    QProcess warm;
    warm.start(tool, {files.first()});
    warm.waitForFinished(-1);

    QElapsedTimer timer;
    qint64 directNs = 0, oursNs = 0;
    size_t lines = 0;
    QtProcessStarter processes;
    WorkingFolder folder;
    MetadataDump dump(processes, folder);
    // Called before the timed loop, so its cost stays out of oursNs.
    dump.ensureTool();
    // Two rounds over the same files; the averages below therefore divide by twice the file count.
    for (int round = 0; round < 2; ++round) {
        for (const QString& file : files) {
            // Interleaved, so that both see the same machine load.
            timer.start();
            QProcess direct;
            direct.start(tool, {file});
            direct.waitForFinished(-1);
            // The report is read and thrown away, so the direct run also pays for collecting its
            // output.
            direct.readAllStandardOutput();
            directNs += timer.nsecsElapsed();

            timer.start();
            lines += dump.linesOf(file).size();
            oursNs += timer.nsecsElapsed();
        }
    }
    // With 40 generated files, n = 80, and each total in nanoseconds divided by 80 and by 1e6
    // gives milliseconds per file.
    const double n = 2.0 * files.size();
    std::printf("files: %d (x2 rounds), lines parsed: %zu\n", int(files.size()), lines);
    std::printf("exiftool directly: %.1f ms per file\n", directNs / n / 1e6);
    std::printf("dump (script + wait + read + parse): %.1f ms per file\n", oursNs / n / 1e6);
    std::printf("overhead: %.1f ms per file, %.1f%% of ExifTool's own time\n", (oursNs - directNs) / n / 1e6,
                100.0 * (oursNs - directNs) / double(directNs));
    return 0;
}
