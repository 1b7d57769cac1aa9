#include "MetadataDump.h"

#include "ProgressDisplay.h"
#include "ShellAndWait.h"
#include "TextFiles.h"
#include "WorkingFolder.h"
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

QString DumpCommandLine(const QString& toolPath, const QString& imagePath, const QString& dumpPath) {
    const QString image = imagePath.startsWith(u'-') ? QStringLiteral("./") + imagePath : imagePath;
    return ShellQuote(toolPath) + u' ' + ShellQuote(image) + QStringLiteral(" > ") + ShellQuote(dumpPath);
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
    DeleteFileQuiet(m_folder.scriptPath());
    DeleteFileQuiet(m_folder.dumpPath());
}

void MetadataDump::dump(const QString& imagePath, ProgressDisplay* bar, int itemCount) {
    if (!m_folder.isValid())
        throw RuntimeError(
            QStringLiteral("The working folder could not be made: %1").arg(m_folder.errorString()),
            PathNotFound);
    WriteTextFile(DumpCommandLine(m_tool, imagePath, m_folder.dumpPath()), m_folder.scriptPath());
    const QString text = bar ? bar->text() : QString();
    const int value = bar ? bar->value() : 0;
    ShellAndWait(m_processes, {QStringLiteral("/bin/sh"), m_folder.scriptPath()}, 0, bar, text, value,
                 itemCount);
}

std::vector<MetadataLine> MetadataDump::read() const {
    if (!IsRegularFile(m_folder.dumpPath()))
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

std::vector<MetadataLine> MetadataDump::linesOf(const QString& imagePath, ProgressDisplay* bar,
                                                int itemCount) {
    prepare();
    dump(imagePath, bar, itemCount);
    std::vector<MetadataLine> lines = read();
    cleanUp();
    return lines;
}

} // namespace glim
