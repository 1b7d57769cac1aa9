// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of comparing one metadata value with the phrase, for each way of matching: the match
// rule in every mode, over a million values shaped like ExifTool's (numbers, dates, camera and
// lens names, a few words beyond ASCII); then the search run's matcher thread over the same
// values, thirty to a file, handed over and back as the run does.
//   match_bench [--values N]
#include "search/MatchWorker.h"
#include "search/match/MatchRule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

using namespace glim;

namespace {

// Cycles through the eight shapes; a shape with a placeholder gets i % 997, so the numbers repeat
// on their own period. For example, i = 2 gives "ISO 2", and i = 1001 gives shape 1 with 4,
// "2019:05:01 10:22:4".
std::vector<QString> values(int count) {
    const QStringList shapes{QStringLiteral("AF-S NIKKOR 70-200mm f/2.8G ED VR II"),
                             QStringLiteral("2019:05:01 10:22:%1"),
                             QStringLiteral("ISO %1"),
                             QStringLiteral("Canon EOS 5D Mark IV"),
                             QStringLiteral("%1 m Above Sea Level"),
                             QStringLiteral("Hauptstraße %1, München"),
                             QStringLiteral("image/jpeg"),
                             QStringLiteral("forest, autumn, trail %1")};
    std::vector<QString> all;
    // Reserving up front keeps reallocation out of the fill.
    all.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString& shape = shapes[i % shapes.size()];
        // Only shapes that hold a placeholder go through arg; the rest are copied unchanged.
        all.push_back(shape.contains(u'%') ? shape.arg(i % 997) : shape);
    }
    return all;
}

// Runs test on every value and prints the mean time per value, together with how many values
// matched, so the modes' hit counts can be compared.
void time(const char* name, const std::vector<QString>& all,
          const std::function<bool(const QString&)>& test) {
    QElapsedTimer timer;
    timer.start();
    int found = 0;
    for (const QString& value : all)
        found += test(value) ? 1 : 0;
    const double ns = double(timer.nsecsElapsed()) / double(all.size());
    std::printf("%-34s %8.1f ns a value  (%d found)\n", name, ns, found);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int count = 1000000;
    const QStringList arguments = app.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--values"));
    // at > 0 skips the program name, and a following argument is required; otherwise the count
    // stays at one million.
    if (at > 0 && at + 1 < arguments.size())
        count = arguments[at + 1].toInt();
    const std::vector<QString> all = values(count);
    // "200" occurs in the lens name "70-200mm" and in numbered shapes whose number contains it, so
    // every mode has hits.
    const QString phrase = QStringLiteral("200");

    struct Mode {
        const char* name;
        QString phrase;
        MatchRule::Options options;
    };
    // The regex modes replace the phrase with "20\\d". The last mode's lower-case "münchen" finds
    // "München" only because case is ignored.
    const Mode modes[] = {
        {"rule, ignoring case", phrase, {}},
        {"rule, match case", phrase, {.matchCase = true}},
        {"rule, whole word", phrase, {.wholeWord = true}},
        {"rule, whole word, match case", phrase, {.matchCase = true, .wholeWord = true}},
        {"rule, regex", QStringLiteral("20\\d"), {.regularExpression = true}},
        {"rule, regex, match case", QStringLiteral("20\\d"), {.matchCase = true, .regularExpression = true}},
        {"rule, regex, whole word", QStringLiteral("20\\d"), {.wholeWord = true, .regularExpression = true}},
        {"rule, whole word, beyond ASCII", QStringLiteral("münchen"), {.wholeWord = true}},
    };
    for (const Mode& mode : modes) {
        // Compiled once per mode, outside the timed loop.
        const MatchRule rule = MatchRule::compile(mode.phrase, mode.options);
        time(mode.name, all, [&](const QString& v) { return rule.matches(v); });
    }

    // The matcher thread, files submitted a slice at a time as the cache hands them on.
    constexpr int LinesPerFile = 30;
    constexpr int FilesPerSlice = 256;
    std::vector<MatchJob> jobs;
    // Jobs of LinesPerFile lines each, the last one possibly shorter: a million values make 33,334
    // jobs, and the last holds 10 lines.
    for (size_t from = 0; from < all.size(); from += LinesPerFile) {
        MatchJob job;
        // A job's index is its position in jobs.
        job.index = int(jobs.size());
        for (size_t i = from; i < std::min(all.size(), from + LinesPerFile); ++i)
            job.lines.push_back({QStringLiteral("Tag"), all[i]});
        jobs.push_back(std::move(job));
    }
    const int files = int(jobs.size());
    std::mutex mutex;
    std::condition_variable allBack;
    int back = 0, found = 0, batches = 0;
    // The callback updates the counters under the mutex, because main reads them while waiting.
    MatchWorker worker(MatchRule::compile(phrase, {}), false, nullptr, {},
                       [&](std::vector<MatchedFile> batch) {
                           const std::lock_guard lock(mutex);
                           for (const MatchedFile& file : batch)
                               found += int(file.matches.size());
                           back += int(batch.size());
                           ++batches;
                           // Notifying after every batch lets main recheck whether back has
                           // reached files.
                           allBack.notify_all();
                       },
                       {});
    QElapsedTimer timer;
    timer.start();
    // 33,334 jobs go out in 131 slices, the last holding 54. Each job is moved out of jobs as it
    // is handed over.
    for (int from = 0; from < files; from += FilesPerSlice) {
        std::vector<MatchJob> slice;
        for (int i = from; i < std::min(files, from + FilesPerSlice); ++i)
            slice.push_back(std::move(jobs[size_t(i)]));
        worker.submit(std::move(slice));
    }
    std::unique_lock lock(mutex);
    // The predicate covers wakeups that come early and batches that all returned before the wait
    // began; the timer keeps running through the wait.
    allBack.wait(lock, [&] { return back == files; });
    // Time per value covers the handover, the matching and the return of every batch.
    std::printf("%-34s %8.1f ns a value  (%d found, %d files in %d batches)\n",
                "matcher thread, ignoring case", double(timer.nsecsElapsed()) / double(all.size()), found,
                files, batches);
    return 0;
}
