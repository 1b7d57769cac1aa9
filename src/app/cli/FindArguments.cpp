// SPDX-License-Identifier: GPL-3.0-or-later
#include "FindArguments.h"

#include "search/MetadataLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cmath>

namespace glim {

QString FindUsage() {
    // Three texts, so that a translator meets one part of the help at a time; the blank lines
    // between them are the program's.
    //: glimmerine-find --help, first part: how it is called and what it does. Keep the program's
    //: name, PHRASE, FILE-OR-FOLDER and the options as they are; keep lines under 80 characters.
    const QString calling = QCoreApplication::translate(
        "glim::FindArguments",
        "Usage: glimmerine-find [options] [--] PHRASE FILE-OR-FOLDER...\n"
        "       glimmerine-find --tags [options] [--] FILE-OR-FOLDER...\n"
        "Searches the metadata of each file (read by ExifTool) for PHRASE and prints every\n"
        "metadata line whose value holds it. A folder stands for every file in it and in its\n"
        "sub-folders, folder by folder. With --tags, prints instead every tag name the files\n"
        "hold and the number of files holding it, most frequent first: the names a TAG of\n"
        "--compare or a GLOB of --tag is matched against.\n");
    //: glimmerine-find --help, second part: the options. Keep the options, FORMAT's values
    //: (aligned, tsv, jsonl, csv), the Compare keywords (has, no, not) and operators as they
    //: are, and the descriptions in one column under 80 characters.
    const QString options = QCoreApplication::translate(
        "glim::FindArguments",
        "Options:\n"
        "  -c, --match-case        compare case-sensitively (default: ignore case)\n"
        "  --word                  match whole words only\n"
        "  --regex                 PHRASE is a Perl-compatible regular expression\n"
        "  --compare               PHRASE is conditions joined by \";\" (all must hold)\n"
        "                          and \"|\" (either may hold, binding tighter). A\n"
        "                          condition is TAG OP VALUE, TAG LOW..HIGH, TAG ~ TEXT,\n"
        "                          TAG = \"TEXT\", TAG != \"TEXT\", has TAG, no TAG or\n"
        "                          not CONDITION; OP is one of < <= > >= = !=, TAG a\n"
        "                          pattern as for --tag (quoted where it holds an\n"
        "                          operator) or left out, VALUE a number, fraction, size\n"
        "                          (2 MB) or date (2019-06, 2019-06-17 14:30), e.g.\n"
        "                          \"Make ~ Canon | Make ~ Nikon; ISO >= 800; no\n"
        "                          Copyright\". Not with -c, --word or --regex\n"
        "  --all-tags              every tag with its group, duplicates and unknown tags too\n"
        "  --tag GLOB              only lines whose tag matches GLOB (* ? [...], any case)\n"
        "  --tags                  list the tag names of the files (with --all-tags, with\n"
        "                          their group; with --tag, those it matches) and how many\n"
        "                          files hold each, instead of searching\n"
        "  --format FORMAT         aligned (default), tsv, jsonl or csv\n"
        "  --ext EXT               in folders, only files ending in .EXT (* for all)\n"
        "  --timeout SECONDS       give up on a file ExifTool takes longer for: 0.001 to 86400\n"
        "                          (default 60), or 0 for no limit\n"
        "  -q, --quiet             no progress on standard error\n"
        "  --no-cache              neither use nor fill the metadata cache\n"
        "  --clear-cache           empty the metadata cache and exit\n"
        "  --                      end of options (for a phrase that starts with \"-\")\n"
        "  -h, --help              show this help\n"
        "  -v, --version           show the version\n");
    //: glimmerine-find --help, last part. Keep the byte escape (a backslash, x, NN),
    //: GLIMMERINE_EXIFTOOL and PATH as they are; keep lines under 80 characters.
    const QString notes = QCoreApplication::translate(
        "glim::FindArguments",
        "On a terminal, control characters and bytes that are not UTF-8 are shown as \\xNN.\n"
        "Exit status: 0 when a line matched, 1 when none did, 2 when a file could not be read\n"
        "or another error happened (matches are still printed).\n"
        "ExifTool is taken from GLIMMERINE_EXIFTOOL when set, otherwise from PATH.\n");
    return calling + u'\n' + options + u'\n' + notes;
}

namespace {

FindRequest refused(const QString& problem) {
    FindRequest request;
    request.action = FindRequest::Action::Refuse;
    request.problem = problem;
    return request;
}

} // namespace

std::optional<int> TimeoutMsFromText(const QString& text) {
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    // Written as a plain comparison that NaN fails, so that NaN is refused with the rest.
    if (!ok || !(seconds >= 0 && seconds <= 86400))
        return std::nullopt;
    if (seconds == 0)
        return 0;
    // Below a millisecond the limit would round to none at all, which is not what was asked.
    if (seconds < 0.001)
        return std::nullopt;
    return int(std::lround(seconds * 1000));
}

namespace {

/// The options glimmerine-find knows.
struct FindOptions {
    QCommandLineOption matchCase{{QStringLiteral("c"), QStringLiteral("match-case")}, QString()};
    QCommandLineOption format{QStringLiteral("format"), QString(), QStringLiteral("FORMAT"),
                              QStringLiteral("aligned")};
    QCommandLineOption quiet{{QStringLiteral("q"), QStringLiteral("quiet")}, QString()};
    QCommandLineOption ext{QStringLiteral("ext"), QString(), QStringLiteral("EXT")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QString()};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, QString()};
    QCommandLineOption timeout{QStringLiteral("timeout"), QString(), QStringLiteral("SECONDS"),
                               QStringLiteral("60")};
    QCommandLineOption noCache{QStringLiteral("no-cache"), QString()};
    QCommandLineOption clearCache{QStringLiteral("clear-cache"), QString()};
    QCommandLineOption word{QStringLiteral("word"), QString()};
    QCommandLineOption regex{QStringLiteral("regex"), QString()};
    QCommandLineOption compare{QStringLiteral("compare"), QString()};
    QCommandLineOption allTags{QStringLiteral("all-tags"), QString()};
    QCommandLineOption tag{QStringLiteral("tag"), QString(), QStringLiteral("GLOB")};
    QCommandLineOption tags{QStringLiteral("tags"), QString()};

    QList<QCommandLineOption> all() const {
        return {matchCase,  format, quiet, ext,     help,    version, timeout, noCache,
                clearCache, word,   regex, compare, allTags, tag,     tags};
    }
};

/// Help, the version and emptying the cache ask for nothing else and are answered first.
std::optional<FindRequest::Action> soleAction(const QCommandLineParser& parser, const FindOptions& options) {
    if (parser.isSet(options.help))
        return FindRequest::Action::Help;
    if (parser.isSet(options.version))
        return FindRequest::Action::Version;
    if (parser.isSet(options.clearCache))
        return FindRequest::Action::ClearCache;
    return std::nullopt;
}

/// The search the parsed arguments ask for, or a refusal that says what is wrong with them.
FindRequest searchRequest(const QCommandLineParser& parser, const FindOptions& options) {
    const std::optional<ExportFormat> chosenFormat = ExportFormatNamed(parser.value(options.format));
    if (!chosenFormat)
        //: The format names are keywords of the command line: keep them as they are.
        return refused(QCoreApplication::translate("glim::FindArguments",
                                                   "unknown format \"%1\" (aligned, tsv, jsonl or csv)")
                           .arg(parser.value(options.format)));
    const std::optional<int> timeoutMs = TimeoutMsFromText(parser.value(options.timeout));
    if (!timeoutMs)
        return refused(QCoreApplication::translate("glim::FindArguments",
                                                   "--timeout takes a number of seconds from 0.001 to 86400, "
                                                   "or 0 for no limit (\"%1\" is neither)")
                           .arg(parser.value(options.timeout)));
    // Conditions compare values, not text: the ways of matching text mean nothing to them.
    if (parser.isSet(options.compare) &&
        (parser.isSet(options.regex) || parser.isSet(options.word) || parser.isSet(options.matchCase)))
        return refused(QCoreApplication::translate(
            "glim::FindArguments", "--compare does not go with --regex, --word or -c (see --help)"));
    const QStringList positional = parser.positionalArguments();
    const bool listTags = parser.isSet(options.tags);
    if (listTags && positional.isEmpty())
        return refused(
            QCoreApplication::translate("glim::FindArguments", "give at least one file (see --help)"));
    if (!listTags && positional.size() < 2)
        return refused(QCoreApplication::translate("glim::FindArguments",
                                                   "give a phrase and at least one file (see --help)"));
    if (!listTags && TrimBlanks(positional.first()).isEmpty())
        return refused(QCoreApplication::translate("glim::FindArguments", "the phrase is blank"));

    FindRequest request;
    if (listTags) {
        request.action = FindRequest::Action::ListTags;
        request.paths = positional;
    } else {
        request.phrase = positional.first();
        request.paths = positional.mid(1);
    }
    request.matchCase = parser.isSet(options.matchCase);
    request.wholeWord = parser.isSet(options.word);
    request.regularExpression = parser.isSet(options.regex);
    request.compareValues = parser.isSet(options.compare);
    request.allTags = parser.isSet(options.allTags);
    if (parser.isSet(options.tag))
        request.tagGlob = parser.value(options.tag);
    request.format = *chosenFormat;
    request.folderPattern =
        parser.isSet(options.ext) ? QStringLiteral("*.") + parser.value(options.ext) : QStringLiteral("*.*");
    request.quiet = parser.isSet(options.quiet);
    request.noCache = parser.isSet(options.noCache);
    request.timeoutMs = *timeoutMs;
    return request;
}

} // namespace

FindRequest ParseFindArguments(const QStringList& arguments) {
    const FindOptions options;
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    parser.addOptions(options.all());
    if (!parser.parse(arguments))
        //: %1 is Qt's own message about the command line, such as "Unknown option 'x'."
        return refused(
            QCoreApplication::translate("glim::FindArguments", "%1 (see --help)").arg(parser.errorText()));
    if (const std::optional<FindRequest::Action> action = soleAction(parser, options)) {
        FindRequest request;
        request.action = *action;
        return request;
    }
    return searchRequest(parser, options);
}

} // namespace glim
