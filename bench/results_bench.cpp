// SPDX-License-Identifier: GPL-3.0-or-later
// The results list and its exports at scale:
//   - 1,000,000 rows (paths of 60 characters, tags of 20, values of 30) appended in batches, then
//     half of them filtered away; the model's memory beyond the text itself;
//   - the aligned text file and the clipboard text of 1,000,000 ticked rows, against writing the
//     same bytes with one plain write;
//   - the exports of 100,000 rows (text file, clipboard text, workbook, the list of distinct files),
//     which decides whether each may run on the window's thread (under about 100 ms) or needs a
//     thread of its own;
//   - 100,000 rows sorted by a column header's click (by path, then the other way, then by value,
//     then back to the order found), 20,000 files' rows arriving while the list is sorted, and the
//     exports reading the rows in the order shown.
#include "BenchSupport.h"
#include "common/ProgressDisplay.h"
#include "platform/MessageBoxes.h"
#include "results/Filters.h"
#include "results/OpenFiles.h"
#include "results/ResultsModel.h"
#include "results/ResultsSortModel.h"
#include "results/export/ClipboardExport.h"
#include "results/export/SpreadsheetExport.h"
#include "results/export/TextExport.h"
#include "results/export/WorkbookWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace glim;

namespace {

QString padded(const QString& stem, int n, int width) {
    QString s = stem + QString::number(n);
    return s + QString(width - s.size(), u'x');
}

void fill(ResultsModel& model, int rows) {
    // Files of five matching lines each, appended a file at a time as the search does.
    for (int file = 0; file < rows / 5; ++file) {
        std::vector<std::pair<QString, QString>> lines;
        for (int k = 0; k < 5; ++k)
            lines.emplace_back(padded("Tag ", k, 20), padded("Value ", file * 5 + k, 30));
        model.append(
            padded(file % 2 ? "/home/ann/Pictures/keep/IMG_" : "/home/ann/Pictures/drop/IMG_", file, 60),
            lines);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::PrintedBoxes boxes;

    {
        ResultsModel model;
        const double append = bench::secondsOf([&] { fill(model, 1000000); });
        std::printf("append 1,000,000 rows in batches: %.3f s\n", append);
        std::printf("model memory beyond the text: %.1f bytes per row (text %.1f MB)\n",
                    double(model.overheadBytes()) / model.rows(), model.textBytes() / 1e6);
        int removed = 0;
        const double filter = bench::secondsOf([&] { removed = RemoveEntriesContaining(model, "/DROP/"); });
        std::printf("filter away %d rows: %.3f s, %d left\n", removed, filter, model.rows());
    }

    ResultsModel model;
    fill(model, 1000000);
    for (int r = 0; r < model.rows(); ++r)
        model.setTicked(r, true);
    PlainProgress bar;
    const QString path = dir.filePath("results.txt");
    const double text = bench::secondsOf([&] { WriteResultsTextFile(model, path, &bar, boxes); });
    QFile written(path);
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    const double plain = bench::secondsOf([&] {
        QFile f(dir.filePath("plain.txt"));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.flush();
    });
    std::printf(
        "aligned text file of 1,000,000 rows (%.1f MB): %.3f s; one plain write of the same bytes: %.3f s "
        "(%.0f%% of its speed)\n",
        bytes.size() / 1e6, text, plain, 100.0 * plain / text);
    QString clip;
    const double clipboard = bench::secondsOf([&] { clip = ClipboardText(model); });
    std::printf("clipboard text of 1,000,000 rows (%.1f M characters): %.3f s\n", clip.size() / 1e6,
                clipboard);

    ResultsModel hundred;
    fill(hundred, 100000);
    for (int r = 0; r < hundred.rows(); ++r)
        hundred.setTicked(r, true);
    clip.clear();
    // The best of three: the machine is shared, and these figures decide what may block the window.
    auto best = [](const std::function<void()>& work) {
        double fastest = 1e9;
        for (int i = 0; i < 3; ++i)
            fastest = std::min(fastest, bench::secondsOf(work));
        return fastest;
    };
    const double text100 =
        best([&] { WriteResultsTextFile(hundred, dir.filePath("hundred.txt"), &bar, boxes); });
    std::printf("aligned text file of 100,000 rows: %.3f s\n", text100);
    const double clip100 = best([&] { clip = ClipboardText(hundred); });
    std::printf("clipboard text of 100,000 rows: %.3f s\n", clip100);
    QStringList paths;
    const double distinct = best([&] { paths = DistinctPaths(hundred); });
    std::printf("distinct files of 100,000 rows (%lld files): %.3f s\n", qlonglong(paths.size()), distinct);
    const double copy = best([&] { WorkbookWriter writer(hundred, dir.filePath("unused.xlsx")); });
    std::printf("copy of 100,000 rows for a thread of its own: %.3f s\n", copy);
    const double sheet =
        bench::secondsOf([&] { WriteResultsWorkbook(hundred, dir.filePath("results.xlsx")); });
    std::printf("workbook of 100,000 rows: %.3f s\n", sheet);

    // Sorting happens on the window's thread when a header is clicked.
    ResultsSortModel shown(hundred);
    shown.rowCount(); // the view asks at once; the mapping is made then
    const double byPath = bench::secondsOf([&] { shown.sort(int(ResultColumn::Image), Qt::AscendingOrder); });
    const double reversed =
        bench::secondsOf([&] { shown.sort(int(ResultColumn::Image), Qt::DescendingOrder); });
    const double byValue =
        bench::secondsOf([&] { shown.sort(int(ResultColumn::Value), Qt::AscendingOrder); });
    const double found = bench::secondsOf([&] { shown.sort(-1, Qt::AscendingOrder); });
    std::printf("sort 100,000 rows by path: %.3f s; the other way: %.3f s; by value: %.3f s; "
                "back to the order found: %.3f s\n",
                byPath, reversed, byValue, found);
    const double shownDistinct = best([&] { paths = DistinctPaths(shown); });
    const double shownCopy = best([&] { WorkbookWriter writer(shown, dir.filePath("unused.xlsx")); });
    const double shownClip = best([&] { clip = ClipboardText(shown); });
    std::printf("in the order found, through the view: distinct files %.3f s, copy for a thread %.3f s, "
                "clipboard text %.3f s\n",
                shownDistinct, shownCopy, shownClip);
    shown.sort(int(ResultColumn::Image), Qt::DescendingOrder);
    const double sortedDistinct = best([&] { paths = DistinctPaths(shown); });
    const double sortedCopy = best([&] { WorkbookWriter writer(shown, dir.filePath("unused.xlsx")); });
    std::printf("sorted, through the view: distinct files %.3f s, copy for a thread %.3f s\n", sortedDistinct,
                sortedCopy);
    // A search hands its rows on a file at a time, to the view as it stands.
    for (const int column : {-1, int(ResultColumn::Image)}) {
        ResultsModel arrivals;
        ResultsSortModel view(arrivals);
        view.sort(column, Qt::AscendingOrder);
        view.rowCount();
        const double arriving = bench::secondsOf([&] { fill(arrivals, 100000); });
        std::printf("100,000 rows arriving a file at a time (20,000 files), %s: %.3f s (%.3f ms a file)\n",
                    column < 0 ? "in the order found" : "sorted by path", arriving, arriving * 1000 / 20000);
    }
    const double bare = bench::secondsOf([&] {
        ResultsModel arrivals;
        fill(arrivals, 100000);
    });
    std::printf("the same without a view over them: %.3f s\n", bare);
    return 0;
}
