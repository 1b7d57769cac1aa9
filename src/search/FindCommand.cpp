/*
 * Runs the command-line search. It parses options, gathers files (folders are scanned recursively
 * with an extension pattern), sets up a working folder and an ExifTool dump, then drives
 * SearchCore through hooks. The hooks supply the phrase and case mode, print progress to standard
 * error and emit matches. tsv and jsonl lines are written and flushed as each file's matches
 * arrive; aligned rows are collected and written once at the end, since the column widths need
 * every row. The returned value is the exit status: 0 on any match, 1 on none, 2 on a usage or
 * setup error.
 */
#include "FindCommand.h"

#include "DumpParser.h"
#include "MetadataDump.h"
#include "SearchCore.h"
#include "WorkingFolder.h"
#include "common/FileHelpers.h"
#include "common/NativeText.h"
#include "filelist/FolderScan.h"
#include "platform/MessageBoxes.h"
#include "platform/ProcessStarter.h"
#include "platform/TerminationCleanup.h"
#include "results/AlignedText.h"
#include "results/ResultTable.h"

#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <unistd.h>

namespace glim {

namespace {

// Printed by --help; the options and exit statuses it lists are the ones RunFindCommand defines.
const char Usage[] = "Usage: glimmerine-find [options] [--] PHRASE FILE-OR-FOLDER...\n"
                     "Searches the metadata of each file (read by ExifTool) for PHRASE and prints every\n"
                     "metadata line whose value holds it. A folder stands for every file in it and in its\n"
                     "sub-folders, folder by folder.\n"
                     "\n"
                     "Options:\n"
                     "  -c, --match-case        compare case-sensitively (default: ignore case)\n"
                     "  --format FORMAT         aligned (default), tsv or jsonl\n"
                     "  --ext EXT               in folders, only files ending in .EXT (* for all)\n"
                     "  -q, --quiet             no progress on standard error\n"
                     "  --                      end of options (for a phrase that starts with \"-\")\n"
                     "  -h, --help              show this help\n"
                     "  -v, --version           show the version\n"
                     "\n"
                     "Exit status: 0 when a line matched, 1 when none did, 2 on an error.\n"
                     "ExifTool is taken from GLIMMERINE_EXIFTOOL when set, otherwise from PATH.\n";

// Converts through encodeBytes and writes the bytes as they are, without adding a line end.
void print(std::FILE* f, const QString& text) {
    const QByteArray bytes = encodeBytes(text);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

/// Problems met while walking folders go to standard error instead of a box.
class ErrorStreamBoxes final : public MessageBoxes {
public:
    explicit ErrorStreamBoxes(std::FILE* err) : m_err(err) {}
    // CR LF pairs and lone CRs become spaces, so each message stays on one line of standard error;
    // the title and icon are ignored.
    void message(const QString& text, const QString&, Icon) override {
        QString line = text;
        line.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ');
        print(m_err, QStringLiteral("glimmerine-find: ") + line + u'\n');
    }
    // There is no one to ask: every question is answered no and every input is empty.
    bool question(const QString&, const QString&) override { return false; }
    QString input(const QString&, const QString&, const QString&) override { return {}; }

private:
    std::FILE* m_err;
};

// Returns 2, the error exit status, so that callers can return it directly.
int fail(std::FILE* err, const QString& message) {
    print(err, QStringLiteral("glimmerine-find: ") + message + u'\n');
    return 2;
}

} // namespace

// Each character is escaped once: a tab becomes backslash-t and a real backslash becomes two, so
// an escape and literal text stay distinguishable; other characters pass unchanged.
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
    // Lets "-qc" mean "-q -c".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    const QCommandLineOption matchCase({QStringLiteral("c"), QStringLiteral("match-case")}, QString());
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("FORMAT"),
                                    QStringLiteral("aligned"));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")}, QString());
    const QCommandLineOption ext(QStringLiteral("ext"), QString(), QStringLiteral("EXT"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOptions({matchCase, format, quiet, ext, help, version});
    if (!parser.parse(arguments))
        return fail(err, parser.errorText() + QStringLiteral(" (see --help)"));
    if (parser.isSet(help)) {
        print(out, QString::fromUtf8(Usage));
        return 0;
    }
    if (parser.isSet(version)) {
        // GLIMMERINE_VERSION is a string-literal macro, joined to the text at compile time.
        print(out, QStringLiteral("glimmerine-find " GLIMMERINE_VERSION "\n"));
        return 0;
    }
    const QString style = parser.value(format);
    if (style != u"aligned" && style != u"tsv" && style != u"jsonl")
        return fail(err, QStringLiteral("unknown format \"%1\" (aligned, tsv or jsonl)").arg(style));
    const QStringList positional = parser.positionalArguments();
    // The first positional argument is the phrase; every later one is a file or folder.
    if (positional.size() < 2)
        return fail(err, QStringLiteral("give a phrase and at least one file (see --help)"));
    const QString phrase = positional.first();
    // A phrase of only spaces is refused; a tab still counts as content, since TrimBlanks removes
    // only U+0020.
    if (TrimBlanks(phrase).isEmpty())
        return fail(err, QStringLiteral("the phrase is blank"));
    const bool caseSensitive = parser.isSet(matchCase);
    // Progress uses carriage returns and erase-line escapes, so it is shown only when standard
    // error is a terminal.
    const bool showProgress = !parser.isSet(quiet) && ::isatty(fileno(err));

    ErrorStreamBoxes walkErrors(err);
    // "--ext png" gives "*.png"; without --ext the pattern is "*.*".
    const QString pattern =
        parser.isSet(ext) ? QStringLiteral("*.") + parser.value(ext) : QStringLiteral("*.*");
    QStringList files;
    for (const QString& path : positional.mid(1)) {
        if (IsFolder(path)) {
            // A trailing slash is removed except from "/" itself, so "photos/" is scanned as
            // "photos".
            files << ScanFolderTree(path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path, pattern,
                                    walkErrors);
            continue;
        }
        // An unreadable or missing file is reported and skipped; the rest are still searched.
        if (::access(encodeBytes(path).constData(), R_OK) != 0 || !FileExists(path)) {
            print(err, QStringLiteral("glimmerine-find: cannot read %1\n").arg(displayEscaped(path)));
            continue;
        }
        files << path;
    }

    QtProcessStarter processes;
    WorkingFolder folder;
    if (!folder.isValid())
        return fail(
            err, QStringLiteral("no working folder in %1: %2").arg(TemporaryFolder(), folder.errorString()));
    InstallTerminationCleanup(folder.path());
    MetadataDump dump(processes, folder);
    // ExifTool is needed only when there are files; with none, the search runs over an empty list
    // and the status is 1.
    if (!files.isEmpty() && !dump.ensureTool())
        return fail(err,
                    QStringLiteral("ExifTool could not be found or started. Install it (Debian and Ubuntu "
                                   "package: libimage-exiftool-perl) and try again."));

    PlainResultTable found;
    SearchCore::Hooks hooks;
    hooks.phrase = [&] { return phrase; };
    hooks.matchCase = [&] { return caseSensitive; };
    // Always returns true, so progress printing never stops the run.
    hooks.beforeFile = [&](int i, int count, const QString& path) {
        if (showProgress)
            print(err, QStringLiteral("\r\033[KProcessing: %1 (%2/%3)")
                           .arg(FileNameFromPath(path))
                           .arg(i)
                           .arg(count));
        return true;
    };
    int matched = 0;
    hooks.onMatches = [&](const QString& path, const std::vector<MetadataLine>& matches) {
        matched += int(matches.size());
        for (const MetadataLine& line : matches) {
            if (style == u"tsv") {
                print(out,
                      TsvField(path) + u'\t' + TsvField(line.tag) + u'\t' + TsvField(line.value) + u'\n');
            } else if (style == u"jsonl") {
                const QJsonObject object{{QStringLiteral("path"), path},
                                         {QStringLiteral("tag"), line.tag},
                                         {QStringLiteral("value"), line.value}};
                const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
                std::fwrite(json.constData(), 1, size_t(json.size()), out);
            } else {
                // Aligned rows are only collected here and written after the search, with their
                // tick set.
                found.data().push_back({path, line.tag, line.value, true});
            }
        }
        // Flushed per file, so that a reader on a pipe sees each file's matches as they come.
        if (style != u"aligned")
            std::fflush(out);
    };
    hooks.step = [&](int, const std::function<void()>& step) {
        try {
            // An exception in one step is reported and the run goes on; the leading line end ends
            // the progress line first.
            step();
        } catch (const std::exception& e) {
            print(err, QStringLiteral("\nglimmerine-find: %1\n").arg(QString::fromUtf8(e.what())));
        }
    };
    SearchCore(dump).run(files, hooks);
    // Erases the last progress line, so the prompt or the output starts on a clean line.
    if (showProgress)
        print(err, QStringLiteral("\r\033[K"));

    // Aligned output is written only when something matched, through a QFile opened on the
    // standard output stream.
    if (style == u"aligned" && matched > 0) {
        QFile stdoutFile;
        stdoutFile.open(out, QIODevice::WriteOnly);
        WriteAlignedText(stdoutFile, found, true);
    }
    std::fflush(out);
    // Exit status 0 when any line matched, 1 when none did.
    return matched > 0 ? 0 : 1;
}

} // namespace glim
