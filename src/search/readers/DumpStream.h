// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DumpParser.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace glim {

/// Cuts a report into its metadata lines as its bytes come in, piece by piece, with the lines
/// CutDumpIntoLines would give for the whole report decoded by DecodeDumpBytes. Of the text it
/// keeps only its lines and the report's last two lines, so that a long report is never held
/// twice over, and each byte is looked at a bounded number of times however it is cut up.
class DumpStream {
public:
    void add(const QByteArray& bytes);

    /// Once every byte is in: the report's lines when it ends in `endMarker` (on a line of its
    /// own or not, followed by one line end or none), which is left out; nothing when it does not
    /// (the report was not written completely).
    std::optional<std::vector<MetadataLine>> finish(QStringView endMarker);

private:
    void addText(const QString& text);

    std::optional<bool> m_utf16;  // decided by the first byte
    bool m_started = false;       // some text has been decoded already
    QByteArray m_bytes;           // not decoded yet: an unfinished UTF-8 line, or an odd byte
    QString m_text;               // decoded, not cut yet: at most the last whole line and a part
    qsizetype m_lastLineEnd = -1; // the last LF in m_text
    std::vector<MetadataLine> m_lines;
};

} // namespace glim
