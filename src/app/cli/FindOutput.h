// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/cli/FindArguments.h"
#include "app/core/TagCounts.h"
#include "results/ResultTable.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace glim {

/// A field of the tsv format: backslash, TAB, LF and CR written as \\ \t \n \r.
QString TsvField(QStringView text);

/// The text with control characters (U+0000..U+001F, U+007F) and bytes that were not UTF-8
/// written as \xNN, each the byte of the name it stands for, and C1 controls (U+0080..U+009F) and
/// bidirectional controls (U+202A..U+202E, U+2066..U+2069) as \uXXXX: safe to show on a terminal,
/// where such characters would move the cursor, recolour or retitle it, or turn text around.
QString TerminalEscaped(QStringView text);

/// A JSON line with the C1 and bidirectional controls TerminalEscaped writes by code point written
/// as JSON's \uXXXX; JSON escapes the other controls itself.
QByteArray TerminalEscapedJson(const QByteArray& line);

/// Prints the found lines in one of the formats. Lines are printed as they come, except the
/// aligned format's, which needs every line for its column widths and prints them at `finish()`.
/// When the output is a terminal, names and values are escaped (TerminalEscaped, or
/// TerminalEscapedJson for JSON) first; into a pipe or a file they go unchanged.
class FindOutput {
public:
    /// Takes bytes to write; false when they could not be written (the reader has gone).
    using Sink = std::function<bool(const QByteArray& bytes)>;

    FindOutput(ExportFormat format, bool toTerminal, Sink sink);

    /// Before the first line: the csv header, printed even when nothing matches.
    bool begin();
    bool add(const QString& path, const QString& tag, const QString& value);
    /// After the last line.
    bool finish();

private:
    QString shown(const QString& text) const { return m_toTerminal ? TerminalEscaped(text) : text; }

    ExportFormat m_format;
    bool m_toTerminal;
    Sink m_sink;
    PlainResultTable m_held;
};

/// Prints what --tags found: the columns "Tag" and "Files" in the format asked for (with the csv
/// header and the aligned header line), JSON objects {"tag": ..., "files": N}; escaped for a
/// terminal as FindOutput escapes. False as soon as the sink refuses a write.
bool WriteTagCounts(const std::vector<TagCount>& counts, ExportFormat format, bool toTerminal,
                    const FindOutput::Sink& sink);

} // namespace glim
