#include "FindCommand.h"

#include "common/FileHelpers.h"
#include "common/NativeText.h"
#include "filelist/FolderWalk.h"
#include "platform/MessageBoxes.h"
#include "platform/TerminationCleanup.h"
#include "results/AlignedText.h"
#include "results/CsvExport.h"
#include "results/ResultTable.h"
#include "search/DumpParser.h"
#include "search/MatchRule.h"
#include "search/MetadataCache.h"
#include "search/MetadataDump.h"
#include "search/ReaderPool.h"
#include "search/SearchRun.h"
#include "search/TagPattern.h"
#include "search/WorkingFolder.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QFile>
#include <unistd.h>

namespace glim {

namespace {

const char Usage[] = "Usage: glimmerine-find [options] [--] PHRASE FILE-OR-FOLDER...\n"
                     "Searches the metadata of each file (read by ExifTool) for PHRASE and prints every\n"
                     "metadata line whose value holds it. A folder stands for every file in it and in its\n"
                     "sub-folders, folder by folder.\n"
                     "\n"
                     "Options:\n"
                     "  -c, --match-case        compare case-sensitively (default: ignore case)\n"
                     "  --word                  match whole words only\n"
                     "  --regex                 PHRASE is a Perl-compatible regular expression\n"
                     "  --all-tags              every tag with its group, duplicates and unknown tags too\n"
                     "  --tag GLOB              only lines whose tag matches GLOB (* ? [...], any case)\n"
                     "  --format FORMAT         aligned (default), tsv, jsonl or csv\n"
                     "  --ext EXT               in folders, only files ending in .EXT (* for all)\n"
                     "  --timeout SECONDS       give up on a file ExifTool takes longer for (default 60,\n"
                     "                          0 for no limit)\n"
                     "  -q, --quiet             no progress on standard error\n"
                     "  --no-cache              neither use nor fill the metadata cache\n"
                     "  --clear-cache           empty the metadata cache and exit\n"
                     "  --                      end of options (for a phrase that starts with \"-\")\n"
                     "  -h, --help              show this help\n"
                     "  -v, --version           show the version\n"
                     "\n"
                     "Exit status: 0 when a line matched, 1 when none did, 2 when a file could not be read\n"
                     "or another error happened (matches are still printed).\n"
                     "ExifTool is taken from GLIMMERINE_EXIFTOOL when set, otherwise from PATH.\n";

/// False once the stream cannot be written (its reader has gone).
bool print(std::FILE* f, const QString& text) {
    const QByteArray bytes = encodeBytes(text);
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) == size_t(bytes.size());
}

/// Problems met while walking folders go to standard error instead of a box.
class ErrorStreamBoxes final : public MessageBoxes {
public:
    explicit ErrorStreamBoxes(std::FILE* err) : m_err(err) {}
    void message(const QString& text, const QString&, Icon) override {
        ++problems;
        QString line = text;
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ');
        print(m_err, QStringLiteral("glimmerine-find: ") + line + u'\n');
    }
    bool question(const QString&, const QString&) override { return false; }
    QString input(const QString&, const QString&, const QString&) override { return {}; }

    int problems = 0;

private:
    std::FILE* m_err;
};

int fail(std::FILE* err, const QString& message) {
    print(err, QStringLiteral("glimmerine-find: ") + message + u'\n');
    return 2;
}

} // namespace

QString TsvField(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

int RunFindCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption matchCase({QStringLiteral("c"), QStringLiteral("match-case")}, QString());
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("FORMAT"),
                                    QStringLiteral("aligned"));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")}, QString());
    const QCommandLineOption ext(QStringLiteral("ext"), QString(), QStringLiteral("EXT"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption timeout(QStringLiteral("timeout"), QString(), QStringLiteral("SECONDS"),
                                     QStringLiteral("60"));
    const QCommandLineOption noCache(QStringLiteral("no-cache"), QString());
    const QCommandLineOption clearCache(QStringLiteral("clear-cache"), QString());
    const QCommandLineOption word(QStringLiteral("word"), QString());
    const QCommandLineOption regex(QStringLiteral("regex"), QString());
    const QCommandLineOption allTags(QStringLiteral("all-tags"), QString());
    const QCommandLineOption tag(QStringLiteral("tag"), QString(), QStringLiteral("GLOB"));
    parser.addOptions({matchCase, format, quiet, ext, help, version, timeout, noCache, clearCache, word,
                       regex, allTags, tag});
    if (!parser.parse(arguments))
        return fail(err, parser.errorText() + QStringLiteral(" (see --help)"));
    if (parser.isSet(help)) {
        print(out, QString::fromUtf8(Usage));
        return 0;
    }
    if (parser.isSet(version)) {
        print(out, QStringLiteral("glimmerine-find " GLIMMERINE_VERSION "\n"));
        return 0;
    }
    if (parser.isSet(clearCache)) {
        QString problem;
        std::unique_ptr<MetadataCache> cache = MetadataCache::open(MetadataCache::defaultFolder(), &problem);
        if (!cache)
            return fail(err, QStringLiteral("the cache cannot be opened: %1").arg(problem));
        if (!cache->clear())
            return fail(err, QStringLiteral("the cache could not be emptied: %1").arg(cache->problem()));
        return 0;
    }
    const QString style = parser.value(format);
    if (style != u"aligned" && style != u"tsv" && style != u"jsonl" && style != u"csv")
        return fail(err, QStringLiteral("unknown format \"%1\" (aligned, tsv, jsonl or csv)").arg(style));
    bool timeoutOk = false;
    const double timeoutSeconds = parser.value(timeout).toDouble(&timeoutOk);
    if (!timeoutOk || timeoutSeconds < 0 || timeoutSeconds > 86400 * 365)
        return fail(err, QStringLiteral("--timeout takes a number of seconds, 0 for no limit"));
    const QStringList positional = parser.positionalArguments();
    if (positional.size() < 2)
        return fail(err, QStringLiteral("give a phrase and at least one file (see --help)"));
    const QString phrase = positional.first();
    if (TrimBlanks(phrase).isEmpty())
        return fail(err, QStringLiteral("the phrase is blank"));
    const bool caseSensitive = parser.isSet(matchCase);
    const MatchRule::Options matchOptions{caseSensitive, parser.isSet(word), parser.isSet(regex)};
    const MatchRule rule = MatchRule::compile(phrase, matchOptions);
    if (!rule.isValid())
        return fail(err, PatternErrorMessage(*rule.error()));
    const std::optional<TagPattern> tagPattern =
        parser.isSet(tag) ? std::optional<TagPattern>(TagPattern(parser.value(tag))) : std::nullopt;
    const bool showProgress = !parser.isSet(quiet) && ::isatty(fileno(err));

    ErrorStreamBoxes walkErrors(err);
    const QString pattern =
        parser.isSet(ext) ? QStringLiteral("*.") + parser.value(ext) : QStringLiteral("*.*");
    QStringList files;
    for (const QString& path : positional.mid(1)) {
        if (IsFolder(path)) {
            files << ScanFolderTree(path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path, pattern,
                                    walkErrors);
            continue;
        }
        files << path;
    }

    // The working folder is made only if a file needs the one-shot path.
    InstallTerminationCleanup({});
    WorkingFolder folder([](const QString& made) { SetCleanupFolder(made); });
    ReaderPool readers({{}, 0, int(timeoutSeconds * 1000), &folder});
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
            return fail(
                err, QStringLiteral("ExifTool could not be found or started. Install it (Debian and Ubuntu "
                                    "package: libimage-exiftool-perl) and try again."));
    }

    // The cache only saves time: when it cannot be had, the search goes on without it.
    std::unique_ptr<MetadataCache> cache;
    if (!parser.isSet(noCache) && !files.isEmpty()) {
        QString problem;
        cache = MetadataCache::open(MetadataCache::defaultFolder(), &problem);
        if (!cache)
            print(err, QStringLiteral("glimmerine-find: searching without the cache: %1\n").arg(problem));
    }

    PlainResultTable found;
    int matched = 0;
    int unread = 0;
    bool readerGone = false;
    bool csvHeaderWritten = false;
    SearchRun::Settings settings;
    settings.phrase = [&] { return phrase; };
    settings.matchCase = [&] { return caseSensitive; };
    settings.wholeWord = [&] { return matchOptions.wholeWord; };
    settings.regularExpression = [&] { return matchOptions.regularExpression; };
    settings.allTags = parser.isSet(allTags);
    settings.cache = cache.get();
    settings.signature = readers.signature(settings.allTags);
    SearchRun run(readers, files, settings);
    QObject::connect(&run, &SearchRun::fileStarted, [&](int i, int count, const QString& path) {
        if (showProgress)
            print(err, QStringLiteral("\r\033[KProcessing: %1 (%2/%3)")
                           .arg(FileNameFromPath(path))
                           .arg(i)
                           .arg(count));
    });
    QObject::connect(&run, &SearchRun::fileFailed, [&](const QString& path, const QString& problem) {
        ++unread;
        print(err,
              QStringLiteral("%1glimmerine-find: cannot read %2: %3\n")
                  .arg(showProgress ? QStringLiteral("\r\033[K") : QString(), displayEscaped(path), problem));
    });
    QObject::connect(
        &run, &SearchRun::linesMatched, [&](const QString& path, const std::vector<MetadataLine>& matches) {
            bool written = true;
            for (const MetadataLine& line : matches) {
                if (tagPattern && !tagPattern->matches(line.tag))
                    continue;
                ++matched;
                if (style == u"csv") {
                    if (!csvHeaderWritten) {
                        const QByteArray header = CsvHeader();
                        written = std::fwrite(header.constData(), 1, size_t(header.size()), out) ==
                                  size_t(header.size());
                        csvHeaderWritten = true;
                    }
                    const QByteArray record = CsvRecord(path, line.tag, line.value);
                    written = written && std::fwrite(record.constData(), 1, size_t(record.size()), out) ==
                                             size_t(record.size());
                } else if (style == u"tsv") {
                    written = written && print(out, TsvField(path) + u'\t' + TsvField(line.tag) + u'\t' +
                                                        TsvField(line.value) + u'\n');
                } else if (style == u"jsonl") {
                    const QByteArray json = JsonLine(path, line.tag, line.value);
                    written = written && std::fwrite(json.constData(), 1, size_t(json.size()), out) ==
                                             size_t(json.size());
                } else {
                    found.data().push_back({path, line.tag, line.value, true});
                }
            }
            if (style != u"aligned")
                written = written && std::fflush(out) == 0;
            if (!written) {
                // Whoever read our output has gone (`| head`): end quietly.
                readerGone = true;
                run.cancel();
            }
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
    if (!warmModeFailed)
        run.start();
    if (run.isRunning())
        loop.exec();
    if (showProgress)
        print(err, QStringLiteral("\r\033[K"));
    if (cache && !cache->problem().isEmpty())
        print(err, QStringLiteral("glimmerine-find: cache: %1\n").arg(cache->problem()));
    if (readerGone)
        return 2;
    if (warmModeFailed)
        return fail(err, QStringLiteral("ExifTool does not work in its -stay_open mode: no reader could be "
                                        "started"));

    if (style == u"aligned" && matched > 0) {
        QFile stdoutFile;
        stdoutFile.open(out, QIODevice::WriteOnly);
        WriteAlignedText(stdoutFile, found, true);
    }
    if (std::fflush(out) != 0)
        return 2;
    if (unread > 0 || walkErrors.problems > 0)
        return 2;
    return matched > 0 ? 0 : 1;
}

} // namespace glim
