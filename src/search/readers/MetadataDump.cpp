// SPDX-License-Identifier: GPL-3.0-or-later
#include "MetadataDump.h"

#include "DumpStream.h"
#include "ShellAndWait.h"
#include "TextFiles.h"
#include "WorkingFolder.h"
#include "common/NativeText.h"
#include "common/RuntimeError.h"
#include "platform/ProcessStarter.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glim {

namespace {

enum class DumpRead { Whole, Unfinished, TooLarge };

// Reads the dump piece by piece into its lines: its whole text is never held at once, and no
// more than `maxBytes` of it is read.
DumpRead readDump(const QString& path, qint64 maxBytes, std::vector<MetadataLine>& lines) {
    if (!IsRegularFile(path))
        return DumpRead::Unfinished;
    const int fd = ::open(encodeBytes(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw errorFromErrno(errno, path, false);
    DumpStream stream;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            throw errorFromErrno(err, path, false);
        }
        if (n == 0)
            break;
        total += n;
        if (total > maxBytes) {
            ::close(fd);
            return DumpRead::TooLarge;
        }
        stream.add(QByteArray::fromRawData(buffer.constData(), n));
    }
    ::close(fd);
    std::optional<std::vector<MetadataLine>> whole = stream.finish(ReportEndMarker);
    if (!whole)
        return DumpRead::Unfinished;
    lines = std::move(*whole);
    return DumpRead::Whole;
}

} // namespace

// The message boxes below hold two paragraphs, each a text of its own for the translator.
QString ExifToolMissingText() {
    return QCoreApplication::translate("glim::MetadataDump", "ExifTool could not be found or started.") +
           QStringLiteral("\r\r") +
           QCoreApplication::translate(
               "glim::MetadataDump", "Install it (Debian and Ubuntu package: libimage-exiftool-perl) and try "
                                     "again.");
}

QString ExifToolSilentText(int waitedMs) {
    //: %1 is a number of seconds.
    return QCoreApplication::translate("glim::MetadataDump",
                                       "ExifTool started but did not answer within %1 s.")
               .arg(waitedMs / 1000.0) +
           QStringLiteral("\r\r") +
           //: Keep ~/.ExifTool_config as it is: it is the file's name.
           QCoreApplication::translate("glim::MetadataDump",
                                       "Something it reads as it starts, such as its configuration file "
                                       "~/.ExifTool_config, may be keeping it waiting.");
}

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
                        const QStringList& reportOptions, const QString& configurationPath) {
    // ExifTool takes its configuration only as its very first option.
    QString options = configurationPath.isEmpty()
                          ? QString()
                          : QStringLiteral("-config ") + ShellQuote(configurationPath) + u' ';
    for (const QString& option : reportOptions)
        options += ShellQuote(option) + u' ';
    const QString image = imagePath.startsWith(u'-') ? QStringLiteral("./") + imagePath : imagePath;
    return QStringLiteral("exec ") + ShellQuote(toolPath) + u' ' + options + QStringLiteral("-echo3 ") +
           ShellQuote(ReportEndMarker) + u' ' + ShellQuote(image) + QStringLiteral(" > ") +
           ShellQuote(dumpPath);
}

ReadOutcome OutcomeOfLines(std::vector<MetadataLine> lines) {
    // ExifTool still reports the name and the folder of a file it could not open or read, and
    // puts its error among the tags ("[ExifTool] Error" with every tag asked for).
    for (const MetadataLine& line : lines) {
        if (line.tag != u"Error" && !line.tag.endsWith(u"] Error"))
            continue;
        if (line.value == u"Error opening file")
            return ReadOutcome::failure(
                ReadOutcome::Status::Failed,
                QCoreApplication::translate("glim::MetadataDump", "permission denied"));
        if (line.value == u"Error reading file")
            return ReadOutcome::failure(
                ReadOutcome::Status::Failed,
                QCoreApplication::translate("glim::MetadataDump", "error reading the file"));
    }
    ReadOutcome outcome;
    outcome.lines = std::move(lines);
    return outcome;
}

ReadOutcome TooLargeOutcome(qint64 limitBytes) {
    const QString size = QLocale::c().formattedDataSize(limitBytes, 0, QLocale::DataSizeTraditionalFormat);
    return ReadOutcome::failure(
        ReadOutcome::Status::Failed,
        //: Why a file was not read; %1 is a size such as 64 MB.
        QCoreApplication::translate("glim::MetadataDump", "too large to read: its report runs past %1")
            .arg(size));
}

MetadataDump::MetadataDump(ProcessStarter& processes, WorkingFolder& folder)
    : m_processes(processes), m_folder(folder) {}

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

void MetadataDump::prepare() {
    // Without its folder the names would point at the root folder.
    if (!m_folder.isValid())
        return;
    DeleteFileQuiet(m_folder.scriptPath());
    DeleteFileQuiet(m_folder.dumpPath());
}

MetadataDump::DumpEnd MetadataDump::dump(const QString& imagePath, int timeLimitMs, qint64 maxDumpBytes) {
    if (!m_folder.isValid())
        throw RuntimeError(
            QCoreApplication::translate("glim::MetadataDump", "The working folder could not be made: %1")
                .arg(m_folder.errorString()),
            PathNotFound);
    const QString dumpPath = m_folder.dumpPath();
    WriteTextFile(DumpCommandLine(m_tool, imagePath, dumpPath, m_reportOptions, m_configuration),
                  m_folder.scriptPath());
    // A report without end would fill the disk before anyone read it.
    std::function<bool()> keepWaiting;
    if (maxDumpBytes > 0)
        keepWaiting = [native = encodeBytes(dumpPath), maxDumpBytes] {
            struct stat info {};
            return ::stat(native.constData(), &info) != 0 || info.st_size <= maxDumpBytes;
        };
    switch (ShellAndWait(m_processes, {QStringLiteral("/bin/sh"), m_folder.scriptPath()}, timeLimitMs,
                         keepWaiting)) {
    case TimedOutResult:
        return DumpEnd::TimedOut;
    case EndedEarlyResult:
        return DumpEnd::TooLarge;
    default:
        return DumpEnd::Written;
    }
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

ReadOutcome MetadataDump::readOnce(const QString& imagePath, int timeLimitMs, qint64 reportLimitBytes) {
    using Status = ReadOutcome::Status;
    // The report is followed by the end marker's line.
    const qint64 maxDumpBytes = reportLimitBytes + encodeBytes(ReportEndMarker).size() + 1;
    try {
        prepare();
        switch (dump(imagePath, timeLimitMs, maxDumpBytes)) {
        case DumpEnd::TimedOut:
            cleanUp();
            return ReadOutcome::failure(
                Status::TimedOut,
                //: Why a file was not read; %1 is a number of seconds.
                QCoreApplication::translate("glim::MetadataDump", "not read within %1 s")
                    .arg(timeLimitMs / 1000.0));
        case DumpEnd::TooLarge:
            cleanUp();
            return TooLargeOutcome(reportLimitBytes);
        case DumpEnd::Written:
            break;
        }
        std::vector<MetadataLine> lines;
        const DumpRead read = readDump(m_folder.dumpPath(), maxDumpBytes, lines);
        cleanUp();
        if (read == DumpRead::TooLarge)
            return TooLargeOutcome(reportLimitBytes);
        if (read == DumpRead::Unfinished)
            return ReadOutcome::failure(
                Status::Failed, QCoreApplication::translate("glim::MetadataDump",
                                                            "the report could not be written completely"));
        if (lines.empty())
            return ReadOutcome::failure(
                Status::Failed, QCoreApplication::translate("glim::MetadataDump", "ExifTool gave no report"));
        return OutcomeOfLines(std::move(lines));
    } catch (const std::exception& e) {
        cleanUp();
        return ReadOutcome::failure(Status::Failed, QString::fromUtf8(e.what()));
    }
}

std::vector<MetadataLine> MetadataDump::linesOf(const QString& imagePath) {
    prepare();
    dump(imagePath);
    std::vector<MetadataLine> lines = read();
    cleanUp();
    return lines;
}

} // namespace glim
