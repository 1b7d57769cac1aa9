// SPDX-License-Identifier: GPL-3.0-or-later
// The whole search over a few thousand photos of several formats and sizes, in one run: a
// per-file `exiftool FILE` loop, one batch `exiftool FILES`, glimmerine-find, and the search run
// the window drives (readers, run, results model), each with the same files and phrase;
// glimmerine-find runs without the cache, then with a new cache being filled, then from it; at the
// end, the cost of filling a new cache is measured again on the whole list at once.
//   search_bench [--files N] [--loop-sample N]
// TIFF files are written through Qt's image format plugins (qt6-image-formats-plugins).
// The per-file loop is timed over the first --loop-sample files (all by default) and scaled to
// the whole set, since at a tenth of a second per file it dominates the run.
#include "common/ProgressDisplay.h"
#include "results/ResultsModel.h"
#include "search/SearchRun.h"
#include "search/readers/ReaderPool.h"
#include "search/readers/WorkingFolder.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace glim;

namespace {

QImage picture(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random{quint32(seed)};
    // Noise keeps the JPEGs as large as photographs of that size.
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(int(random.bounded(256)), (x * 255) / width, (y * 255) / height);
    }
    return image;
}

QStringList generate(const QString& dir, int count) {
    struct Kind {
        const char* ext;
        int width, height;
    };
    const Kind kinds[] = {{"jpg", 160, 120}, {"jpg", 1200, 900}, {"jpg", 2400, 1800},
                          {"png", 320, 240}, {"tif", 200, 150},  {"tif", 900, 700}};
    QStringList masters;
    for (int k = 0; k < int(std::size(kinds)); ++k) {
        const QString path = QStringLiteral("%1/master%2.%3").arg(dir).arg(k).arg(kinds[k].ext);
        const QImage image = picture(kinds[k].width, kinds[k].height, k);
        image.save(path, nullptr, 92);
        masters << path;
    }
    QProcess tag;
    tag.start("exiftool", QStringList{"-q",
                                      "-overwrite_original",
                                      "-Make=Canon",
                                      "-Model=Canon EOS 5D Mark IV",
                                      "-SerialNumber=032024001864",
                                      "-LensModel=EF24-70mm f/2.8L II USM",
                                      "-ExposureTime=1/250",
                                      "-FNumber=8",
                                      "-ISO=200",
                                      "-FocalLength=35",
                                      "-DateTimeOriginal=2019:05:01 10:22:33",
                                      "-Artist=Ann Canonbury",
                                      "-Copyright=Tarnwick",
                                      "-GPSLatitude=51.4254",
                                      "-GPSLatitudeRef=N",
                                      "-GPSLongitude=116.1773",
                                      "-GPSLongitudeRef=W",
                                      "-GPSAltitude=1731",
                                      "-XMP:Subject=lake",
                                      "-XMP:Subject=glacier",
                                      "-XMP:Title=Glacier lake at dawn",
                                      "-XMP:Description=Morning light over the water",
                                      "-IPTC:Keywords=glacier",
                                      "-IPTC:Keywords=alpine",
                                      "-IPTC:City=Lake Louise",
                                      "-IPTC:Country-PrimaryLocationName=Canada"} +
                              masters);
    tag.waitForFinished(-1);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString& master = masters[i % masters.size()];
        const QString path = QStringLiteral("%1/photo%2.%3")
                                 .arg(dir)
                                 .arg(i, 5, 10, QChar('0'))
                                 .arg(QFileInfo(master).suffix());
        QFile::copy(master, path);
        files << path;
    }
    return files;
}

qint64 totalSize(const QStringList& files) {
    qint64 size = 0;
    for (const QString& f : files)
        size += QFileInfo(f).size();
    return size;
}

double runProcess(const QString& program, const QStringList& args) {
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}

double windowSearch(const QStringList& files, const QString& phrase, int* rows) {
    WorkingFolder folder;
    QElapsedTimer t;
    t.start();
    ReaderPool readers({{}, 0, 60000, &folder});
    ResultsModel results;
    PlainProgress bar;
    SearchRun::Settings settings;
    settings.query = Query{phrase, {}};
    SearchRun run(readers, files, settings);
    QObject::connect(&run, &SearchRun::fileStarted, [&](int i, int count, const QString& path) {
        bar.setValue(i * 100 / count);
        bar.setText(QStringLiteral("Processing: ") + path);
    });
    QObject::connect(&run, &SearchRun::linesMatched,
                     [&](const QString& path, const std::vector<MetadataLine>& lines) {
                         std::vector<std::pair<QString, QString>> batch;
                         for (const MetadataLine& l : lines)
                             batch.emplace_back(l.tag, l.value);
                         results.append(path, batch);
                     });
    QEventLoop loop;
    QObject::connect(&run, &SearchRun::finished, &loop, &QEventLoop::quit);
    run.start();
    loop.exec();
    *rows = results.rows();
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int count = 2000;
    int loopSample = -1;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--files")
            count = args[++i].toInt();
        else if (args[i] == "--loop-sample")
            loopSample = args[++i].toInt();
    }
    if (loopSample <= 0 || loopSample > count)
        loopSample = count;

    QTemporaryDir dir;
    std::printf("generating %d files...\n", count);
    const QStringList files = generate(dir.path(), count);
    std::printf("%d files, %.1f MB in all (%lld bytes to %lld bytes each)\n", int(files.size()),
                totalSize(files) / 1e6, QFileInfo(files.first()).size(), QFileInfo(files[2]).size());
    const QString find = QCoreApplication::applicationDirPath() + "/glimmerine-find";
    const QString phrase = QStringLiteral("1864");

    // Interleaved, so that a change in the machine's load falls on all of them alike.
    double loop = 0, batch = 0, finder = 0, window = 0, firstCached = 0, repeatCached = 0;
    int rows = 0;
    const int chunks = 4;
    for (int c = 0; c < chunks; ++c) {
        const QStringList part = files.mid(c * files.size() / chunks, files.size() / chunks);
        const int sample = std::max(1, int(part.size()) * loopSample / count);
        double sampled = 0;
        for (int i = 0; i < sample; ++i)
            sampled += runProcess("exiftool", {part[i]});
        loop += sampled * part.size() / sample;
        batch += runProcess("exiftool", part);
        finder += runProcess(find, QStringList{"-q", "--no-cache", phrase} + part);
        // The same with a new cache: first filled, then read.
        QTemporaryDir cacheHome;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
        firstCached += runProcess(find, QStringList{"-q", phrase} + part);
        repeatCached += runProcess(find, QStringList{"-q", phrase} + part);
        qunsetenv("XDG_CACHE_HOME");
        int partRows = 0;
        window += windowSearch(part, phrase, &partRows);
        rows += partRows;
        std::printf("  part %d of %d done\n", c + 1, chunks);
    }
    // The cost of filling the cache, on the whole list in one process each, alternated so that the
    // machine's load falls on both alike; medians of three.
    std::vector<double> plain, filling;
    for (int round = 0; round < 3; ++round) {
        plain.push_back(runProcess(find, QStringList{"-q", "--no-cache", phrase} + files));
        QTemporaryDir cacheHome;
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
        filling.push_back(runProcess(find, QStringList{"-q", phrase} + files));
        qunsetenv("XDG_CACHE_HOME");
    }
    std::sort(plain.begin(), plain.end());
    std::sort(filling.begin(), filling.end());

    std::printf("per-file exiftool loop%s: %8.2f s (%.1f ms per file)\n",
                loopSample < count ? " (scaled from a sample)" : "", loop, 1000 * loop / count);
    std::printf("one batch exiftool FILES:  %8.2f s\n", batch);
    std::printf("glimmerine-find:           %8.2f s  (%.3f of the loop, %.2f of the batch)\n", finder,
                finder / loop, finder / batch);
    std::printf("glimmerine-find filling a new cache: %8.2f s  (%.3f of --no-cache)\n", firstCached,
                firstCached / finder);
    std::printf("glimmerine-find from the cache:      %8.2f s\n", repeatCached);
    std::printf("whole list, median of 3: --no-cache %.2f s, filling a new cache %.2f s (%.3f)\n", plain[1],
                filling[1], filling[1] / plain[1]);
    std::printf("window's search run:       %8.2f s  (%.2f of glimmerine-find), %d rows\n", window,
                window / finder, rows);
    return 0;
}
