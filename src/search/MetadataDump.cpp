// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataDump.h"

#include "ShellAndWait.h"
#include "TextFiles.h"
#include "WorkingFolder.h"
#include "common/RuntimeError.h"
#include "platform/ProcessStarter.h"

#include <QStandardPaths>

namespace glim {

// GLIMMERINE_EXIFTOOL wins when it is set. A value with a slash is used as a path, and one without
// a slash is searched for on PATH. Otherwise "exiftool" is searched for. The result is empty when
// nothing is found.
QString LocateExifTool() {
    const QString chosen = qEnvironmentVariable("GLIMMERINE_EXIFTOOL");
    if (!chosen.isEmpty())
        return chosen.contains(u'/') ? chosen : QStandardPaths::findExecutable(chosen);
    return QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

// Quotes for a POSIX shell. Each ' becomes '\'', which closes the quote, adds an escaped quote and
// reopens it, so "it's" becomes 'it'\''s'.
QString ShellQuote(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

// For the full report, ExifTool keeps duplicate tags (-a), adds unknown ones (-u) and names each
// tag's group (-G1).
QStringList ReportOptions(bool allTags) {
    if (!allTags)
        return {};
    return {QStringLiteral("-a"), QStringLiteral("-u"), QStringLiteral("-G1")};
}

// Builds the one-line script run by /bin/sh. exec hands the shell's process to ExifTool. -echo3
// prints ReportEndMarker after the report, so a complete dump ends with the marker. Standard
// output goes to dumpPath.
QString DumpCommandLine(const QString& toolPath, const QString& imagePath, const QString& dumpPath,
                        const QStringList& reportOptions, const QString& configurationPath) {
    // ExifTool takes its configuration only as its very first option.
    QString options = configurationPath.isEmpty()
                          ? QString()
                          : QStringLiteral("-config ") + ShellQuote(configurationPath) + u' ';
    for (const QString& option : reportOptions)
        options += ShellQuote(option) + u' ';
    // A name starting with '-' would be taken for an option. The "./" prefix keeps it a relative
    // file name.
    const QString image = imagePath.startsWith(u'-') ? QStringLiteral("./") + imagePath : imagePath;
    return QStringLiteral("exec ") + ShellQuote(toolPath) + u' ' + options + QStringLiteral("-echo3 ") +
           ShellQuote(ReportEndMarker) + u' ' + ShellQuote(image) + QStringLiteral(" > ") +
           ShellQuote(dumpPath);
}

// The first Error line carrying one of the two known messages turns the whole read into a failure.
// Any other error text stays among the lines as an ordinary tag.
ReadOutcome OutcomeOfLines(std::vector<MetadataLine> lines) {
    // ExifTool still reports the name and the folder of a file it could not open or read, and
    // puts its error among the tags ("[ExifTool] Error" with every tag asked for).
    for (const MetadataLine& line : lines) {
        if (line.tag != u"Error" && !line.tag.endsWith(u"] Error"))
            continue;
        if (line.value == u"Error opening file")
            return ReadOutcome::failure(ReadOutcome::Status::Failed, QStringLiteral("permission denied"));
        if (line.value == u"Error reading file")
            return ReadOutcome::failure(ReadOutcome::Status::Failed,
                                        QStringLiteral("error reading the file"));
    }
    ReadOutcome outcome;
    outcome.lines = std::move(lines);
    return outcome;
}

MetadataDump::MetadataDump(ProcessStarter& processes, WorkingFolder& folder)
    : m_processes(processes), m_folder(folder) {}

// m_tool keeps the located path even when the check fails. The tool counts as usable only when
// "-ver" finishes within 60 s with exit code 0.
bool MetadataDump::ensureTool() {
    m_tool = LocateExifTool();
    if (m_tool.isEmpty())
        return false;
    auto child = m_processes.start(m_tool, {QStringLiteral("-ver")});
    if (!child)
        return false;
    // A version query takes a fraction of a second; a tool that hangs longer is not usable.
    if (!child->waitForFinished(60000))
        return false;
    return child->exitCode() == 0;
}

// Removes any script or dump left from an earlier run, so an old dump is never read as the new
// one.
void MetadataDump::prepare() {
    // Without its folder the names would point at the root folder.
    if (!m_folder.isValid())
        return;
    DeleteFileQuiet(m_folder.scriptPath());
    DeleteFileQuiet(m_folder.dumpPath());
}

// Throws RuntimeError when the working folder is not valid. Otherwise it rewrites the script and
// runs it. It returns false only for a timeout, and any other ending counts as done, since callers
// judge the report itself.
bool MetadataDump::dump(const QString& imagePath, int timeLimitMs) {
    if (!m_folder.isValid())
        throw RuntimeError(
            QStringLiteral("The working folder could not be made: %1").arg(m_folder.errorString()),
            PathNotFound);
    WriteTextFile(DumpCommandLine(m_tool, imagePath, m_folder.dumpPath(), m_reportOptions, m_configuration),
                  m_folder.scriptPath());
    return ShellAndWait(m_processes, {QStringLiteral("/bin/sh"), m_folder.scriptPath()}, timeLimitMs) !=
           TimedOutResult;
}

// A missing, unreadable or empty dump gives no lines. Unlike readOnce, this does not look for
// ReportEndMarker.
std::vector<MetadataLine> MetadataDump::read() const {
    if (!m_folder.isValid() || !IsRegularFile(m_folder.dumpPath()))
        return {};
    QString text;
    try {
        text = ReadTextFile(m_folder.dumpPath());
    } catch (const RuntimeError&) {
        return {}; // a dump that cannot be read gives no lines, like a missing one
    }
    if (text.isEmpty())
        return {};
    return CutDumpIntoLines(text);
}

void MetadataDump::cleanUp() {
    prepare();
}

// Files are removed on every path, before the text is parsed, on a timeout and after an exception.
// One trailing newline is chopped, and then the marker must end the text. For example,
// "...\n<marker>\n" passes and the marker is cut off before the lines are split. A cut-off report
// fails instead.
ReadOutcome MetadataDump::readOnce(const QString& imagePath, int timeLimitMs) {
    using Status = ReadOutcome::Status;
    try {
        prepare();
        if (!dump(imagePath, timeLimitMs)) {
            cleanUp();
            // The limit is shown in seconds with fractions, so 2500 ms is shown as "2.5".
            return ReadOutcome::failure(Status::TimedOut,
                                        QStringLiteral("not read within %1 s").arg(timeLimitMs / 1000.0));
        }
        QString text;
        if (IsRegularFile(m_folder.dumpPath()))
            text = ReadTextFile(m_folder.dumpPath());
        cleanUp();
        QStringView report(text);
        if (report.endsWith(u'\n'))
            report.chop(1);
        if (!report.endsWith(ReportEndMarker))
            return ReadOutcome::failure(Status::Failed,
                                        QStringLiteral("the report could not be written completely"));
        report.chop(ReportEndMarker.size());
        std::vector<MetadataLine> lines = CutDumpIntoLines(report.toString());
        if (lines.empty())
            return ReadOutcome::failure(Status::Failed, QStringLiteral("ExifTool gave no report"));
        return OutcomeOfLines(std::move(lines));
    } catch (const std::exception& e) {
        cleanUp();
        return ReadOutcome::failure(Status::Failed, QString::fromUtf8(e.what()));
    }
}

// Uses dump's default time limit and ignores its result. A timed-out run simply leaves read with
// nothing to return, or with whatever the dump file holds.
std::vector<MetadataLine> MetadataDump::linesOf(const QString& imagePath) {
    prepare();
    dump(imagePath);
    std::vector<MetadataLine> lines = read();
    cleanUp();
    return lines;
}

} // namespace glim
