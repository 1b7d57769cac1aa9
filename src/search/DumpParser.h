// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

namespace glim {

/// One line of ExifTool's report: the tag's description and its value, both trimmed of blanks.
struct MetadataLine {
    QString tag;
    QString value;

    bool operator==(const MetadataLine&) const = default;
};

/// Cuts a report into its metadata lines. Lines end at LF (one CR before it is dropped; a lone CR
/// stays). Empty lines, the version line and every line holding "Directory" are skipped, as is a
/// line without ":". The tag is the text before the first ":", the value all after it.
std::vector<MetadataLine> CutDumpIntoLines(const QString& dump);

/// Removes leading and trailing U+0020 only (tabs stay).
QString TrimBlanks(QStringView text);

} // namespace glim
