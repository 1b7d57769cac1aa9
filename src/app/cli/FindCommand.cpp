// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindCommand.h"

#include "app/cli/FindArguments.h"
#include "app/cli/FindOutput.h"
#include "app/core/TagCounts.h"
#include "common/FileHelpers.h"
#include "common/FileIdentity.h"
#include "common/NativeText.h"
#include "filelist/FolderWalk.h"
#include "platform/MessageBoxes.h"
#include "platform/TerminationCleanup.h"
#include "search/MetadataLine.h"
#include "search/Query.h"
#include "search/SearchRun.h"
#include "search/cache/MetadataCache.h"
#include "search/match/MatchRule.h"
#include "search/match/TagPattern.h"
#include "search/readers/MetadataDump.h"
#include "search/readers/ReaderPool.h"
#include "search/readers/WorkingFolder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <deque>
#include <unistd.h>

namespace glim {

namespace {

/// False once the stream cannot be written (its reader has gone).
bool write(std::FILE* f, const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
}

/// A line on standard error. Names in it may hold line breaks, escape sequences or bytes that are
/// not UTF-8: they are shown escaped, so that the line stays one line and the terminal untouched.
void complain(std::FILE* err, const QString& text, bool clearProgress = false) {
    write(err, encodeBytes((clearProgress ? QStringLiteral("\r\033[K") : QString()) +
                           QStringLiteral("glimmerine-find: ") + TerminalEscaped(text) + u'\n'));
}

int fail(std::FILE* err, const QString& message) {
    complain(err, message);
    return 2;
}

/// Problems met while walking folders go to standard error instead of a box.
class ErrorStreamBoxes final : public MessageBoxes {
public:
    explicit ErrorStreamBoxes(std::FILE* err) : m_err(err) {}
    void message(const QString& text, const QString&, Icon) override {
        ++problems;
        QString line = text;
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ');
        complain(m_err, line);
    }
    bool question(const QString&, const QString&) override { return false; }
    QString input(const QString&, const QString&, const QString&) override { return {}; }

    int problems = 0;

private:
    std::FILE* m_err;
};

int clearCache(std::FILE* err) {
    const QString folder = MetadataCache::defaultFolder();
    QString problem;
    std::unique_ptr<MetadataCache> cache = MetadataCache::open(folder, &problem);
    if (cache) {
        if (!cache->clear())
            return fail(err,
                        QCoreApplication::translate("glim::FindCommand", "the cache could not be emptied: %1")
                            .arg(cache->problem()));
        return 0;
    }
    // A cache that cannot be opened (a disk too full for it, say) is emptied by removing its files.
    QString removal;
    if (MetadataCache::removeFiles(folder, &removal))
        return 0;
    // Refused for the same reason (a folder others could swap, say), it is said once.
    if (problem.endsWith(removal))
        return fail(
            err,
            QCoreApplication::translate("glim::FindCommand", "the cache cannot be opened: %1").arg(problem));
    return fail(
        err, QCoreApplication::translate("glim::FindCommand",
                                         "the cache cannot be opened: %1; nor could its files be removed: %2")
                 .arg(problem, removal));
}

/// The files to read: those named, and every file under the folders named.
QStringList collectFiles(const FindRequest& request, MessageBoxes& walkErrors) {
    QStringList files;
    for (const QString& path : request.paths) {
        if (IsFolder(path)) {
            files << ScanFolderTree(path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path,
                                    request.folderPattern, walkErrors);
            continue;
        }
        files << path;
    }
    return files;
}

/// Files the cache knows need only the tool's version, not the readers themselves: this waits for
/// the version alone. False when ExifTool cannot be had.
bool learnToolVersion(ReaderPool& readers) {
    QEventLoop loop;
    bool started = false;
    QObject::connect(&readers, &ReaderPool::versionKnown, &loop, [&](bool ok) {
        started = ok;
        loop.quit();
    });
    readers.start();
    loop.exec();
    return started;
}

/// The cache only saves time: when it cannot be had, the search goes on without it.
std::unique_ptr<MetadataCache> openCache(std::FILE* err) {
    QString problem;
    std::unique_ptr<MetadataCache> cache = MetadataCache::open(MetadataCache::defaultFolder(), &problem);
    if (!cache)
        complain(
            err,
            QCoreApplication::translate("glim::FindCommand", "searching without the cache: %1").arg(problem));
    return cache;
}

/// The progress line on standard error, over the one before it.
QByteArray progressLine(const QString& path, int done, int count) {
    //: Progress on standard error: %1 is the file's name, %2 of %3 files so far.
    return encodeBytes(
        QStringLiteral("\r\033[K") +
        QCoreApplication::translate("glim::FindCommand", "Processing: %1 (%2/%3)")
            .arg(TerminalEscaped(FileNameFromPath(path)), QString::number(done), QString::number(count)));
}

QString cannotRead(const QString& path, const QString& problem) {
    //: %1 is the file's path, %2 why it could not be read.
    return QCoreApplication::translate("glim::FindCommand", "cannot read %1: %2").arg(path, problem);
}

QString cacheProblem(const QString& problem) {
    //: %1 is a message about the metadata cache.
    return QCoreApplication::translate("glim::FindCommand", "cache: %1").arg(problem);
}

/// Where the run's reports go, and what they leave behind for the exit status.
struct RunReport {
    std::FILE* out;
    std::FILE* err;
    bool showProgress;
    int matched = 0;
    int unread = 0;
    /// Whoever read our output has gone (`| head`).
    bool readerGone = false;
    /// Readers that never answer would leave every file to the slow one-shot way, or wait for ever.
    bool warmModeFailed = false;
};

/// Progress and unreadable files go to standard error, the matching lines to `output` as each
/// file's are found.
void reportRun(SearchRun& run, FindOutput& output, const std::optional<TagPattern>& tagPattern,
               RunReport& report) {
    QObject::connect(&run, &SearchRun::fileStarted, [&report](int i, int count, const QString& path) {
        if (report.showProgress)
            write(report.err, progressLine(path, i, count));
    });
    QObject::connect(&run, &SearchRun::fileFailed, [&report](const QString& path, const QString& problem) {
        ++report.unread;
        complain(report.err, cannotRead(path, problem), report.showProgress);
    });
    QObject::connect(&run, &SearchRun::linesMatched,
                     [&](const QString& path, const std::vector<MetadataLine>& matches) {
                         for (const MetadataLine& line : matches) {
                             if (report.readerGone || (tagPattern && !tagPattern->matches(line.tag)))
                                 continue;
                             ++report.matched;
                             report.readerGone = !output.add(path, line.tag, line.value);
                         }
                         // A reader sees each file's lines as soon as they are found.
                         report.readerGone = report.readerGone || std::fflush(report.out) != 0;
                         if (report.readerGone)
                             run.cancel(); // end quietly
                     });
}

int failWarmMode(std::FILE* err) {
    //: -stay_open is ExifTool's option: keep it as it is.
    return fail(err, QCoreApplication::translate("glim::FindCommand",
                                                 "ExifTool does not work in its -stay_open mode: no reader "
                                                 "could be started"));
}

/// 0 when a line matched, 1 when none did, 2 when anything kept the answer from being whole.
int exitStatus(const RunReport& report, FindOutput& output, int givenUp, int walkProblems) {
    if (report.readerGone)
        return 2;
    if (report.warmModeFailed)
        return failWarmMode(report.err);
    if (!output.finish() || std::fflush(report.out) != 0)
        return 2;
    // A value the engine gave up on was not searched: like a file that could not be read.
    if (givenUp > 0)
        complain(report.err, PatternGaveUpMessage(givenUp));
    if (report.unread > 0 || walkProblems > 0 || givenUp > 0)
        return 2;
    return report.matched > 0 ? 0 : 1;
}

/// Runs the search the request describes, handing every matching line to the output.
int search(const FindRequest& request, std::FILE* out, std::FILE* err) {
    const MatchRule::Options matchOptions{request.matchCase, request.wholeWord, request.regularExpression,
                                          request.compareValues};
    const MatchRule rule = MatchRule::compile(request.phrase, matchOptions);
    if (!rule.isValid())
        return fail(err, PatternErrorMessage(*rule.error()));
    const std::optional<TagPattern> tagPattern =
        request.tagGlob ? std::optional<TagPattern>(TagPattern(*request.tagGlob)) : std::nullopt;

    ErrorStreamBoxes walkErrors(err);
    const QStringList files = collectFiles(request, walkErrors);

    // The working folder is made only if a file needs the one-shot path.
    InstallTerminationCleanup({});
    WorkingFolder folder([](const QString& made) { SetCleanupFolder(made); });
    ReaderPool readers({{}, 0, request.timeoutMs, &folder});
    if (!files.isEmpty() && !learnToolVersion(readers))
        return fail(err,
                    ExifToolUnavailableMessage(readers.startGaveNoAnswer() ? readers.startLimitMs() : 0));
    const std::unique_ptr<MetadataCache> cache =
        request.noCache || files.isEmpty() ? nullptr : openCache(err);

    FindOutput output(request.format, ::isatty(fileno(out)),
                      [out](const QByteArray& bytes) { return write(out, bytes); });
    RunReport report{out, err, !request.quiet && ::isatty(fileno(err))};
    report.readerGone = !output.begin() || std::fflush(out) != 0;

    SearchRun::Settings settings;
    settings.query = Query{request.phrase, matchOptions};
    settings.allTags = request.allTags;
    settings.cache = cache.get();
    settings.signature = readers.signature(settings.allTags);
    SearchRun run(readers, files, settings);
    reportRun(run, output, tagPattern, report);
    QEventLoop loop;
    QObject::connect(&run, &SearchRun::finished, &loop, &QEventLoop::quit);
    report.warmModeFailed = readers.state() == ReaderPool::State::Failed && !files.isEmpty();
    QObject::connect(&readers, &ReaderPool::started, &run, [&](bool ok) {
        if (!ok) {
            report.warmModeFailed = true;
            run.cancel();
        }
    });
    if (!report.readerGone && !report.warmModeFailed) {
        run.start();
        if (run.isRunning())
            loop.exec();
    }
    if (report.showProgress)
        write(err, QByteArrayLiteral("\r\033[K"));
    if (cache && !cache->problem().isEmpty())
        complain(err, cacheProblem(cache->problem()));
    for (const QString& tag : run.summary().unmatchedTags)
        complain(err, UnmatchedTagMessage(tag));
    return exitStatus(report, output, run.summary().givenUp, walkErrors.problems);
}

/// Counts in `counts` the tags of the files the cache holds; the places of the others, to be read.
std::deque<qsizetype> countCachedTags(MetadataCache* cache, const DistinctFiles& files,
                                      const QByteArray& signature, ReportKind kind,
                                      QHash<QString, qint64>& counts) {
    std::deque<qsizetype> toRead;
    std::vector<bool> counted(size_t(files.paths.size()), false);
    if (cache) {
        std::vector<FileIdentity> known;
        std::vector<qsizetype> placeOf;
        for (qsizetype i = 0; i < files.paths.size(); ++i) {
            if (const auto& identity = files.identities[size_t(i)]) {
                known.push_back(*identity);
                placeOf.push_back(i);
            }
        }
        CachedTagCounts cached = cache->countTags(known, signature, kind);
        counts = std::move(cached.files);
        for (size_t k = 0; k < known.size(); ++k)
            counted[size_t(placeOf[k])] = cached.counted[k];
    }
    for (qsizetype i = 0; i < files.paths.size(); ++i) {
        if (!counted[size_t(i)])
            toRead.push_back(i);
    }
    return toRead;
}

/// Reads the files at `toRead` with the readers and adds their tags to `counts`, keeping what was
/// read in the cache as a search does; a file that cannot be read is reported and counted there.
void readTags(ReaderPool& readers, const DistinctFiles& files, std::deque<qsizetype> toRead, bool allTags,
              MetadataCache* cache, QHash<QString, qint64>& counts, RunReport& report) {
    const ReportKind kind = ReportKindFor(allTags);
    const QByteArray signature = readers.signature(allTags);
    const int toReadCount = int(toRead.size());
    int readSoFar = 0;
    QHash<quint64, qsizetype> reading;
    QEventLoop loop;
    // A few files per reader wait in the pool, so that a long list is not all queued at once.
    const auto feed = [&] {
        const int ahead = 4 * std::max(1, readers.readerCount());
        while (!toRead.empty() && reading.size() < ahead && !report.warmModeFailed) {
            const qsizetype i = toRead.front();
            toRead.pop_front();
            reading.insert(readers.read(files.paths[i], allTags), i);
        }
        if (reading.isEmpty())
            loop.quit();
    };
    QObject::connect(&readers, &ReaderPool::fileRead, &loop, [&](quint64 ticket, const ReadOutcome& outcome) {
        const auto found = reading.constFind(ticket);
        if (found == reading.cend())
            return;
        const qsizetype i = *found;
        reading.erase(found);
        const QString& path = files.paths[i];
        if (report.showProgress)
            write(report.err, progressLine(path, ++readSoFar, toReadCount));
        if (outcome.wasRead()) {
            CountFileTags(outcome.lines, kind, counts);
            if (cache && files.identities[size_t(i)])
                cache->store(*files.identities[size_t(i)], signature, kind, outcome.lines);
        } else {
            ++report.unread;
            complain(report.err, cannotRead(path, outcome.problem), report.showProgress);
        }
        feed();
    });
    report.warmModeFailed = readers.state() == ReaderPool::State::Failed && !toRead.empty();
    QObject::connect(&readers, &ReaderPool::started, &loop, [&](bool ok) {
        if (!ok) {
            report.warmModeFailed = true;
            loop.quit();
        }
    });
    if (!toRead.empty() && !report.warmModeFailed) {
        feed();
        if (!reading.isEmpty())
            loop.exec();
    }
}

/// Writes the counts the request asks for, most frequent first; nullopt when the output refused them.
std::optional<std::vector<TagCount>> printTags(const FindRequest& request, QHash<QString, qint64> counts,
                                               std::FILE* out) {
    if (request.tagGlob) {
        const TagPattern pattern(*request.tagGlob);
        counts.removeIf([&pattern](const auto& entry) { return !pattern.matches(entry.key()); });
    }
    std::vector<TagCount> sorted = SortedTagCounts(counts);
    if (!WriteTagCounts(sorted, request.format, ::isatty(fileno(out)),
                        [out](const QByteArray& bytes) { return write(out, bytes); }) ||
        std::fflush(out) != 0)
        return std::nullopt;
    return sorted;
}

/// Lists the tag names of the files: those the cache holds counted there from the keys alone,
/// the others read by the readers (and kept in the cache, as a search keeps them).
int listTags(const FindRequest& request, std::FILE* out, std::FILE* err) {
    ErrorStreamBoxes walkErrors(err);
    const DistinctFiles files = DistinctFilesOf(collectFiles(request, walkErrors));

    InstallTerminationCleanup({});
    WorkingFolder folder([](const QString& made) { SetCleanupFolder(made); });
    ReaderPool readers({{}, 0, request.timeoutMs, &folder});
    if (!files.paths.isEmpty() && !learnToolVersion(readers))
        return fail(err,
                    ExifToolUnavailableMessage(readers.startGaveNoAnswer() ? readers.startLimitMs() : 0));
    const std::unique_ptr<MetadataCache> cache =
        request.noCache || files.paths.isEmpty() ? nullptr : openCache(err);
    const ReportKind kind = ReportKindFor(request.allTags);
    const QByteArray signature = readers.signature(request.allTags);

    QHash<QString, qint64> counts;
    std::deque<qsizetype> toRead = countCachedTags(cache.get(), files, signature, kind, counts);

    RunReport report{out, err, !request.quiet && ::isatty(fileno(err))};
    readTags(readers, files, std::move(toRead), request.allTags, cache.get(), counts, report);
    if (report.showProgress)
        write(err, QByteArrayLiteral("\r\033[K"));
    if (cache) {
        cache->endRun();
        if (!cache->problem().isEmpty())
            complain(err, cacheProblem(cache->problem()));
    }
    if (report.warmModeFailed)
        return failWarmMode(err);

    const std::optional<std::vector<TagCount>> sorted = printTags(request, std::move(counts), out);
    if (!sorted)
        return 2;
    if (report.unread > 0 || walkErrors.problems > 0)
        return 2;
    return sorted->empty() ? 1 : 0;
}

} // namespace

QString ExifToolUnavailableMessage(int silentForMs) {
    const QString chosen = qEnvironmentVariable("GLIMMERINE_EXIFTOOL");
    const QString tried = LocateExifTool();
    //: %1 is the path of the ExifTool program that the variable GLIMMERINE_EXIFTOOL names.
    const QString where = chosen.isEmpty() ? tried
                                           : QCoreApplication::translate("glim::FindCommand",
                                                                         "%1 (named by GLIMMERINE_EXIFTOOL)")
                                                 .arg(tried);
    if (silentForMs > 0 && !tried.isEmpty())
        //: %1 is ExifTool's path, %2 a number of seconds.
        return QCoreApplication::translate(
                   "glim::FindCommand",
                   "ExifTool at %1 started but did not answer within %2 s: something it reads as it starts, "
                   "such as its configuration file ~/.ExifTool_config, may be keeping it waiting.")
            .arg(where, QString::number(silentForMs / 1000.0));
    if (tried.isEmpty() && chosen.isEmpty())
        return QCoreApplication::translate("glim::FindCommand",
                                           "ExifTool could not be found or started. Install it (Debian and "
                                           "Ubuntu package: libimage-exiftool-perl) and try again.");
    if (tried.isEmpty())
        return QCoreApplication::translate("glim::FindCommand",
                                           "ExifTool could not be found or started: GLIMMERINE_EXIFTOOL "
                                           "names \"%1\", which is not on PATH.")
            .arg(chosen);
    const QFileInfo file(tried);
    if (!file.exists())
        return QCoreApplication::translate(
                   "glim::FindCommand",
                   "ExifTool could not be found or started at %1: there is no such file.")
            .arg(where);
    if (file.isDir())
        return QCoreApplication::translate("glim::FindCommand",
                                           "ExifTool could not be found or started at %1: it is a folder.")
            .arg(where);
    if (!file.isExecutable())
        return QCoreApplication::translate(
                   "glim::FindCommand", "ExifTool could not be found or started at %1: it is not executable.")
            .arg(where);
    return QCoreApplication::translate("glim::FindCommand", "ExifTool could not be found or started at %1.")
        .arg(where);
}

int RunFindCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    const FindRequest request = ParseFindArguments(arguments);
    switch (request.action) {
    case FindRequest::Action::Refuse:
        return fail(err, request.problem);
    case FindRequest::Action::Help:
        write(out, encodeBytes(FindUsage()));
        return 0;
    case FindRequest::Action::Version:
        write(out, QByteArrayLiteral("glimmerine-find " GLIMMERINE_VERSION "\n"));
        return 0;
    case FindRequest::Action::ClearCache:
        return clearCache(err);
    case FindRequest::Action::ListTags:
        return listTags(request, out, err);
    case FindRequest::Action::Search:
        break;
    }
    return search(request, out, err);
}

} // namespace glim
