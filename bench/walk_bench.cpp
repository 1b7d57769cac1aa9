// SPDX-License-Identifier: GPL-3.0-or-later
// The folder walk and listing (no ExifTool) over a generated tree of 100,000 files in 10,000
// folders, against `find DIR -type f` on the same tree in one run; then the cost of appending
// rows to the input list as it grows.
//   walk_bench [ROOT]          with no ROOT, generates the tree in the temporary folder
//   walk_bench --chain DEPTH   the walk down one chain of DEPTH nested folders (one file in each),
//                              deeper than PATH_MAX lets a path reach, against `find DIR -type f`
#include "BenchSupport.h"
#include "filelist/FileListModel.h"
#include "filelist/FolderWalk.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace glim;

namespace {

void generate(const QString& root) {
    for (int a = 0; a < 100; ++a) {
        for (int b = 0; b < 100; ++b) {
            const QString dir = QStringLiteral("%1/Album %2/Day %3").arg(root).arg(a).arg(b);
            QDir().mkpath(dir);
            for (int f = 0; f < 10; ++f) {
                QFile file(QStringLiteral("%1/IMG_%2.jpg").arg(dir).arg(f));
                file.open(QIODevice::WriteOnly);
            }
        }
    }
}

// Builds the chain folder by folder through descriptors: its deeper folders have no path a single
// call could take.
bool generateChain(const QString& root, int depth) {
    QDir().mkpath(root);
    int dir = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < depth && dir >= 0; ++level) {
        ::close(::openat(dir, "IMG.jpg", O_WRONLY | O_CREAT, 0644));
        if (::mkdirat(dir, "d", 0755) != 0) {
            ::close(dir);
            return false;
        }
        const int sub = ::openat(dir, "d", O_RDONLY | O_DIRECTORY);
        ::close(dir);
        dir = sub;
    }
    if (dir < 0)
        return false;
    ::close(dir);
    return true;
}

int chainBench(int depth) {
    QTemporaryDir temp;
    const QString root = temp.path() + QStringLiteral("/chain");
    std::printf("generating a chain of %d nested folders...\n", depth);
    if (!generateChain(root, depth)) {
        std::printf("could not build the chain\n");
        return 1;
    }
    bench::PrintedBoxes boxes;
    QStringList rows;
    const double walk = bench::secondsOf([&] { rows = ScanFolderTree(root, QStringLiteral("*.*"), boxes); });
    const double find = bench::secondsOf([&] {
        QProcess finder;
        finder.setStandardOutputFile(QProcess::nullDevice());
        finder.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f")});
        finder.waitForFinished(-1);
    });
    std::printf("files found: %lld (deeper ones are past PATH_MAX)\n", (long long)rows.size());
    std::printf("chain walk and listing: %.3f s; find -type f: %.3f s\n", walk, find);
    // QTemporaryDir cannot reach below PATH_MAX; rm walks by descriptors.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), root});
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == QStringLiteral("--chain"))
        return chainBench(app.arguments().value(2, QStringLiteral("2100")).toInt());
    QTemporaryDir temp;
    QString root = app.arguments().value(1);
    if (root.isEmpty()) {
        root = temp.path() + QStringLiteral("/tree");
        std::printf("generating 100,000 files in 10,000 folders...\n");
        generate(root);
    }
    bench::PrintedBoxes boxes;
    QStringList rows;
    ScanFolderTree(root, QStringLiteral("*.*"), boxes); // warm the caches for both
    double best = 1e9, bestFind = 1e9;
    for (int round = 0; round < 3; ++round) {
        best = std::min(best,
                        bench::secondsOf([&] { rows = ScanFolderTree(root, QStringLiteral("*.*"), boxes); }));
        bestFind = std::min(
            bestFind, bench::secondsOf([&] {
                QProcess find;
                find.setStandardOutputFile(QProcess::nullDevice());
                find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f")});
                find.waitForFinished(-1);
            }));
    }
    std::printf("files found: %lld\n", (long long)rows.size());
    std::printf("walk and listing: %.3f s; find -type f: %.3f s; ratio %.2f\n", best, bestFind,
                best / bestFind);

    // Appending: the time per row must not grow with the list.
    FileListModel list;
    for (int block = 1; block <= 5; ++block) {
        const double s = bench::secondsOf([&] {
            for (int i = 0; i < 200000; ++i)
                list.append(rows[i % rows.size()]);
        });
        std::printf("rows %7d..%7d appended one by one: %.1f ns per row\n", (block - 1) * 200000,
                    block * 200000, s * 1e9 / 200000);
    }
    return 0;
}
