// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindCommand.h"

#include "app/cli/FindArguments.h"
#include "app/cli/FindOutput.h"
#include "common/FileHelpers.h"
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

#include <QEventLoop>
#include <QFileInfo>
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
            return fail(err, QStringLiteral("the cache could not be emptied: %1").arg(cache->problem()));
        return 0;
    }
    // A cache that cannot be opened (a disk too full for it, say) is emptied by removing its files.
    QString removal;
    if (MetadataCache::removeFiles(folder, &removal))
        return 0;
    // Refused for the same reason (a folder others could swap, say), it is said once.
    if (!problem.endsWith(removal))
        problem += QStringLiteral("; nor could its files be removed: %1").arg(removal);
    return fail(err, QStringLiteral("the cache cannot be opened: %1").arg(problem));
}

/// Runs the search the request describes, handing every matching line to `output`.
int search(const FindRequest& request, std::FILE* out, std::FILE* err) {
    const MatchRule::Options matchOptions{request.matchCase, request.wholeWord, request.regularExpression,
                                          request.compareValues};
    const MatchRule rule = MatchRule::compile(request.phrase, matchOptions);
    if (!rule.isValid())
        return fail(err, PatternErrorMessage(*rule.error()));
    const std::optional<TagPattern> tagPattern =
        request.tagGlob ? std::optional<TagPattern>(TagPattern(*request.tagGlob)) : std::nullopt;
    const bool showProgress = !request.quiet && ::isatty(fileno(err));

    ErrorStreamBoxes walkErrors(err);
    QStringList files;
    for (const QString& path : request.paths) {
        if (IsFolder(path)) {
            files << ScanFolderTree(path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path,
                                    request.folderPattern, walkErrors);
            continue;
        }
        files << path;
    }

    // The working folder is made only if a file needs the one-shot path.
    InstallTerminationCleanup({});
    WorkingFolder folder([](const QString& made) { SetCleanupFolder(made); });
    ReaderPool readers({{}, 0, request.timeoutMs, &folder});
    QEventLoop loop;
    if (!files.isEmpty()) {
        // Files the cache knows need only the tool's version, not the readers themselves.
        bool started = false;
        QObject::connect(&readers, &ReaderPool::versionKnown, &loop, [&](bool ok) {
            started = ok;
            loop.quit();
        });
        readers.start();
        loop.exec();
        if (!started)
            return fail(err,
                        ExifToolUnavailableMessage(readers.startGaveNoAnswer() ? readers.startLimitMs() : 0));
    }

    // The cache only saves time: when it cannot be had, the search goes on without it.
    std::unique_ptr<MetadataCache> cache;
    if (!request.noCache && !files.isEmpty()) {
        QString problem;
        cache = MetadataCache::open(MetadataCache::defaultFolder(), &problem);
        if (!cache)
            complain(err, QStringLiteral("searching without the cache: %1").arg(problem));
    }

    FindOutput output(request.format, ::isatty(fileno(out)),
                      [out](const QByteArray& bytes) { return write(out, bytes); });
    int matched = 0;
    int unread = 0;
    bool readerGone = !output.begin() || std::fflush(out) != 0;

    SearchRun::Settings settings;
    settings.query = Query{request.phrase, matchOptions};
    settings.allTags = request.allTags;
    settings.cache = cache.get();
    settings.signature = readers.signature(settings.allTags);
    SearchRun run(readers, files, settings);

    QObject::connect(&run, &SearchRun::fileStarted, [&](int i, int count, const QString& path) {
        if (showProgress)
            write(err, encodeBytes(QStringLiteral("\r\033[KProcessing: %1 (%2/%3)")
                                       .arg(TerminalEscaped(FileNameFromPath(path)))
                                       .arg(i)
                                       .arg(count)));
    });
    QObject::connect(&run, &SearchRun::fileFailed, [&](const QString& path, const QString& problem) {
        ++unread;
        complain(err, QStringLiteral("cannot read %1: %2").arg(path, problem), showProgress);
    });
    QObject::connect(&run, &SearchRun::linesMatched,
                     [&](const QString& path, const std::vector<MetadataLine>& matches) {
                         for (const MetadataLine& line : matches) {
                             if (readerGone || (tagPattern && !tagPattern->matches(line.tag)))
                                 continue;
                             ++matched;
                             readerGone = !output.add(path, line.tag, line.value);
                         }
                         // A reader sees each file's lines as soon as they are found.
                         readerGone = readerGone || std::fflush(out) != 0;
                         // Whoever read our output has gone (`| head`): end quietly.
                         if (readerGone)
                             run.cancel();
                     });
    QObject::connect(&run, &SearchRun::finished, &loop, &QEventLoop::quit);
    // Readers that never answer would leave every file to the slow one-shot way, or wait for ever.
    bool warmModeFailed = readers.state() == ReaderPool::State::Failed && !files.isEmpty();
    QObject::connect(&readers, &ReaderPool::started, &run, [&](bool ok) {
        if (!ok) {
            warmModeFailed = true;
            run.cancel();
        }
    });
    if (!readerGone && !warmModeFailed) {
        run.start();
        if (run.isRunning())
            loop.exec();
    }
    if (showProgress)
        write(err, QByteArrayLiteral("\r\033[K"));
    if (cache && !cache->problem().isEmpty())
        complain(err, QStringLiteral("cache: %1").arg(cache->problem()));
    if (readerGone)
        return 2;
    if (warmModeFailed)
        return fail(
            err, QStringLiteral("ExifTool does not work in its -stay_open mode: no reader could be started"));
    if (!output.finish() || std::fflush(out) != 0)
        return 2;
    // A value the engine gave up on was not searched: like a file that could not be read.
    const int givenUp = run.summary().givenUp;
    if (givenUp > 0)
        complain(err, PatternGaveUpMessage(givenUp));
    if (unread > 0 || walkErrors.problems > 0 || givenUp > 0)
        return 2;
    return matched > 0 ? 0 : 1;
}

} // namespace

QString ExifToolUnavailableMessage(int silentForMs) {
    const QString chosen = qEnvironmentVariable("GLIMMERINE_EXIFTOOL");
    const QString tried = LocateExifTool();
    const QString namedBy = chosen.isEmpty() ? QString() : QStringLiteral(" (named by GLIMMERINE_EXIFTOOL)");
    if (silentForMs > 0 && !tried.isEmpty())
        return QStringLiteral(
                   "ExifTool at %1%2 started but did not answer within %3 s: something it reads as "
                   "it starts, such as its configuration file ~/.ExifTool_config, may be keeping it "
                   "waiting.")
            .arg(tried, namedBy)
            .arg(silentForMs / 1000.0);
    if (tried.isEmpty() && chosen.isEmpty())
        return QStringLiteral("ExifTool could not be found or started. Install it (Debian and Ubuntu "
                              "package: libimage-exiftool-perl) and try again.");
    if (tried.isEmpty())
        return QStringLiteral("ExifTool could not be found or started: GLIMMERINE_EXIFTOOL names \"%1\", "
                              "which is not on PATH.")
            .arg(chosen);
    const QFileInfo file(tried);
    const QString why = !file.exists()         ? QStringLiteral(": there is no such file")
                        : file.isDir()         ? QStringLiteral(": it is a folder")
                        : !file.isExecutable() ? QStringLiteral(": it is not executable")
                                               : QString();
    return QStringLiteral("ExifTool could not be found or started at %1%2%3.").arg(tried, namedBy, why);
}

int RunFindCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    const FindRequest request = ParseFindArguments(arguments);
    switch (request.action) {
    case FindRequest::Action::Refuse:
        return fail(err, request.problem);
    case FindRequest::Action::Help:
        write(out, QByteArray(FindUsage));
        return 0;
    case FindRequest::Action::Version:
        write(out, QByteArrayLiteral("glimmerine-find " GLIMMERINE_VERSION "\n"));
        return 0;
    case FindRequest::Action::ClearCache:
        return clearCache(err);
    case FindRequest::Action::Search:
        break;
    }
    return search(request, out, err);
}

} // namespace glim
