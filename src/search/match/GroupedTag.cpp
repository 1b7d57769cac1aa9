// SPDX-License-Identifier: GPL-3.0-or-later
#include "GroupedTag.h"

#include "search/MetadataLine.h"

namespace glim {

QString ShowGroupedTag(QStringView rawTag) {
    const QString tag = TrimBlanks(rawTag);
    // Group names are made of letters, digits, "-" and "_", never a "]" or a blank.
    const qsizetype close = tag.indexOf(u']');
    if (!tag.startsWith(u'[') || close < 0 || QStringView(tag).left(close).contains(u' '))
        return tag;
    const QString name = TrimBlanks(QStringView(tag).mid(close + 1));
    const QStringView group = QStringView(tag).left(close + 1);
    return name.isEmpty() ? group.toString() : group.toString() + u' ' + name;
}

} // namespace glim
