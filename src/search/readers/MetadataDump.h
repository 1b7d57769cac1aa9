// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DumpParser.h"
#include "ReadOutcome.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace glim {

class ProcessStarter;
class WorkingFolder;

/// What the window says when ExifTool cannot be found or started.
QString ExifToolMissingText();

/// What the window says when ExifTool started but gave no answer within `waitedMs`.
QString ExifToolSilentText(int waitedMs);

/// The ExifTool to run: GLIMMERINE_EXIFTOOL when set, otherwise `exiftool` on PATH; "" when
/// there is none.
QString LocateExifTool();

/// A word for the shell that stands for exactly `text`: single quotes, each ' written as '\''.
QString ShellQuote(const QString& text);

/// The line ExifTool writes after its report in the one-shot path: a dump without it was not
/// written completely (a full disk), which is not the same as a file without metadata.
inline const QString ReportEndMarker = QStringLiteral("{end of report}");

/// The one line of the dump script: the tool (run with exec, so that signals meant for the
/// script reach it), the image, and the report sent into the dump, closed by ReportEndMarker.
/// A path starting with "-" is given as "./" + path, so ExifTool never reads it as an option.
/// With `configurationPath`, ExifTool reads that configuration instead of the user's own.
QString DumpCommandLine(const QString& toolPath, const QString& imagePath, const QString& dumpPath,
                        const QStringList& reportOptions = {}, const QString& configurationPath = {});

/// ExifTool's options for the report the search reads: the default one, or every tag with its
/// group, duplicates and unknown tags included.
QStringList ReportOptions(bool allTags);

/// The report's lines as the outcome of reading a file: a report that holds ExifTool's error
/// about opening or reading the file is a failure, never a report to keep.
ReadOutcome OutcomeOfLines(std::vector<MetadataLine> lines);

/// The outcome of a file whose report ran past `limitBytes`.
ReadOutcome TooLargeOutcome(qint64 limitBytes);

/// Turns one image file into its metadata lines by running ExifTool on it through a one-line
/// script inside the program's private working folder. It blocks while ExifTool runs: use it off
/// the window's thread, one file at a time per working folder.
class MetadataDump {
public:
    MetadataDump(ProcessStarter& processes, WorkingFolder& folder);

    /// Finds the tool and checks that it starts; false when it cannot be used.
    bool ensureTool();
    QString toolPath() const { return m_tool; }

    /// Deletes the script and the dump, in that order.
    void prepare();
    enum class DumpEnd { Written, TimedOut, TooLarge };
    /// Writes the script for this image and waits for it. ExifTool is ended when it runs out of
    /// time, or when `maxDumpBytes` is above 0 and the dump grows past it.
    DumpEnd dump(const QString& imagePath, int timeLimitMs = 0, qint64 maxDumpBytes = 0);
    /// The dump's lines (none when there is no dump or it is empty).
    std::vector<MetadataLine> read() const;
    /// Deletes the script and the dump again.
    void cleanUp();

    /// Uses this tool without looking for it.
    void useTool(const QString& toolPath) { m_tool = toolPath; }
    /// Options put before the image (ReportOptions).
    void useReportOptions(const QStringList& options) { m_reportOptions = options; }
    /// The configuration file ExifTool reads instead of the user's own ("": the user's own).
    void useConfiguration(const QString& path) { m_configuration = path; }

    /// All four steps for one file, telling a file that could not be read from one without
    /// matching lines. ExifTool gets `timeLimitMs` (0: no limit) from its start, and a report
    /// longer than `reportLimitBytes` makes the file too large to read. Never throws.
    ReadOutcome readOnce(const QString& imagePath, int timeLimitMs = 0,
                         qint64 reportLimitBytes = MaxReportBytes);

    /// All four steps for one file.
    std::vector<MetadataLine> linesOf(const QString& imagePath);

private:
    ProcessStarter& m_processes;
    WorkingFolder& m_folder;
    QString m_tool;
    QStringList m_reportOptions;
    QString m_configuration;
};

} // namespace glim
