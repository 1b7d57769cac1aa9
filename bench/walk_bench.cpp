// The folder walk and listing (no ExifTool) over a generated tree of 100,000 files in 10,000
// folders, against `find DIR -type f` on the same tree in one run; then the cost of appending
// rows to the input list as it grows.
//   walk_bench [ROOT]   with no ROOT, generates the tree in the temporary folder
#include "BenchSupport.h"
#include "filelist/FileListModel.h"
#include "filelist/FolderScan.h"
#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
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
        best = std::min(best, bench::secondsOf([&] { rows = ScanFolderTree(root, QStringLiteral("*.*"), boxes); }));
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
