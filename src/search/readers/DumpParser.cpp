// SPDX-License-Identifier: GPL-3.0-or-later
#include "DumpParser.h"

namespace glim {

std::vector<MetadataLine> CutDumpIntoLines(const QString& dump) {
    std::vector<MetadataLine> lines;
    const QStringView all(dump);
    qsizetype start = 0;
    // The `<=` lets a last line without an LF be read; a dump ending in an LF leaves one last
    // empty piece, which is skipped.
    while (start <= all.size()) {
        qsizetype end = all.indexOf(u'\n', start);
        const qsizetype next = end < 0 ? all.size() + 1 : end + 1;
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(start, end - start);
        // A CR is dropped only when an LF followed it, so a CR ending the dump's last line stays.
        if (end < all.size() && line.endsWith(u'\r'))
            line.chop(1);
        start = next;

        if (line.isEmpty() || line.contains(u"ExifTool Version Number") || line.contains(u"Directory"))
            continue;
        // The first colon splits, so a value holding colons, such as a time, stays whole.
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        lines.push_back({TrimBlanks(line.left(colon)), TrimBlanks(line.mid(colon + 1))});
    }
    return lines;
}

} // namespace glim
