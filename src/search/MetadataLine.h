// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace glim {

/// One line of ExifTool's report: the tag's description and its value, both trimmed of blanks.
/// What the readers make, the cache keeps and the match rule looks at.
struct MetadataLine {
    QString tag;
    QString value;

    bool operator==(const MetadataLine&) const = default;
};

/// Removes leading and trailing U+0020 only (tabs stay).
inline QString TrimBlanks(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    return text.mid(start, end - start).toString();
}

} // namespace glim
