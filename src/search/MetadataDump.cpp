#include "MetadataDump.h"

#include "ShellAndWait.h"
#include "TextFiles.h"
#include "WorkingFolder.h"
#include "common/ProgressDisplay.h"
#include "common/RuntimeError.h"
#include "platform/ProcessStarter.h"

#include <QStandardPaths>

namespace glim {

QString LocateExifTool() {
    const QString chosen = qEnvironmentVariable("GLIMMERINE_EXIFTOOL");
    if (!chosen.isEmpty())
        return chosen.contains(u'/') ? chosen : QStandardPaths::findExecutable(chosen);
    return QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

QString ShellQuote(const QString& text) {
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QStringList ReportOptions(bool allTags) {
    if (!allTags)
        return {};
    return {QStringLiteral("-a"), QStringLiteral("-u"), QStringLiteral("-G1")};
}

QString DumpCommandLine(const QString& toolPath, const QString& imagePath, const QString& dumpPath,
                        const QStringList& reportOptions) {
    QString options;
    for (const QString& option : reportOptions)
        options += ShellQuote(option) + u' ';
    const QString image = imagePath.startsWith(u'-') ? QStringLiteral("./") + imagePath : imagePath;
    return QStringLiteral("exec ") + ShellQuote(toolPath) + u' ' + options + QStringLiteral("-echo3 ") +
           ShellQuote(ReportEndMarker) + u' ' + ShellQuote(image) + QStringLiteral(" > ") +
           ShellQuote(dumpPath);
}

MetadataDump::MetadataDump(ProcessStarter& processes, WorkingFolder& folder)
    : m_processes(processes), m_folder(folder) {}

bool MetadataDump::ensureTool() {
    m_tool = LocateExifTool();
    if (m_tool.isEmpty())
        return false;
    auto child = m_processes.start(m_tool, {QStringLiteral("-ver")}, 0);
    if (!child)
        return false;
    // A version query takes a fraction of a second; a tool that hangs longer is not usable.
    if (!child->waitForFinished(60000))
        return false;
    return child->exitCode() == 0;
}

void MetadataDump::prepare() {
    // Without its folder the names would point at the root folder.
    if (!m_folder.isValid())
        return;
    DeleteFileQuiet(m_folder.scriptPath());
    DeleteFileQuiet(m_folder.dumpPath());
}

void MetadataDump::dump(const QString& imagePath, ProgressDisplay* bar, int itemCount) {
    if (!m_folder.isValid())
        throw RuntimeError(
            QStringLiteral("The working folder could not be made: %1").arg(m_folder.errorString()),
            PathNotFound);
    WriteTextFile(DumpCommandLine(m_tool, imagePath, m_folder.dumpPath(), m_reportOptions),
                  m_folder.scriptPath());
    const QString text = bar ? bar->text() : QString();
    const int value = bar ? bar->value() : 0;
    ShellAndWait(m_processes, {QStringLiteral("/bin/sh"), m_folder.scriptPath()}, 0, bar, text, value,
                 itemCount);
}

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

ReadOutcome MetadataDump::readOnce(const QString& imagePath) {
    using Status = ReadOutcome::Status;
    try {
        prepare();
        dump(imagePath, nullptr, 1);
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
        ReadOutcome outcome;
        outcome.lines = CutDumpIntoLines(report.toString());
        if (outcome.lines.empty())
            return ReadOutcome::failure(Status::Failed, QStringLiteral("ExifTool gave no report"));
        return outcome;
    } catch (const std::exception& e) {
        cleanUp();
        return ReadOutcome::failure(Status::Failed, QString::fromUtf8(e.what()));
    }
}

std::vector<MetadataLine> MetadataDump::linesOf(const QString& imagePath, ProgressDisplay* bar,
                                                int itemCount) {
    prepare();
    dump(imagePath, bar, itemCount);
    std::vector<MetadataLine> lines = read();
    cleanUp();
    return lines;
}

} // namespace glim
