// SPDX-License-Identifier: GPL-3.0-or-later
#include "MiddleElidingDelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>
#include <QStyle>

namespace glim {

namespace {

const QChar Ellipsis(0x2026);

// The name alone, shortened in the middle of its stem so that the extension stays readable.
QString elideName(const QString& name, const QFontMetrics& metrics, int width) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts a hidden name, not an extension.
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const QString stem = name.left(name.size() - extension.size());
    // Measured whole, the two parts may take a pixel more than apart.
    for (int room = width - metrics.horizontalAdvance(extension); room > metrics.horizontalAdvance(Ellipsis);
         --room) {
        const QString shown = metrics.elidedText(stem, Qt::ElideMiddle, room) + extension;
        if (metrics.horizontalAdvance(shown) <= width)
            return shown;
    }
    return metrics.elidedText(name, Qt::ElideMiddle, width);
}

} // namespace

QString ElidePath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    QStringList folders = path.split(u'/');
    const QString name = folders.takeLast();
    // An absolute path starts with an empty part, which keeps its leading "/" in any shortening.
    const bool absolute = !folders.isEmpty() && folders.first().isEmpty();
    if (absolute)
        folders.removeFirst();
    // A gap of left-out folders opens at the middle and widens by one folder at a time, towards
    // the end first: the first folders say where the files live, the last what they are.
    qsizetype gapStart = folders.size() / 2, gapEnd = gapStart;
    bool widenTowardsEnd = true;
    while (gapEnd - gapStart < folders.size()) {
        if (gapEnd == gapStart)
            ++gapEnd;
        else if ((widenTowardsEnd && gapEnd < folders.size()) || gapStart == 0)
            ++gapEnd;
        else
            --gapStart;
        if (gapEnd - gapStart > 1)
            widenTowardsEnd = !widenTowardsEnd;
        QStringList parts = folders.mid(0, gapStart);
        parts << QString(Ellipsis);
        parts << folders.mid(gapEnd);
        parts << name;
        const QString shown = (absolute ? QStringLiteral("/") : QString()) + parts.join(u'/');
        if (metrics.horizontalAdvance(shown) <= width)
            return shown;
    }
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    return elideName(name, metrics, width);
}

QStyleOptionViewItem MiddleElidingDelegate::cellOption(const QStyleOptionViewItem& option,
                                                       const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The style keeps this margin on either side of the text inside the text's rectangle.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int width = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget).width() - 2 * margin;
    cell.text = ElidePath(cell.text, cell.fontMetrics, width);
    return cell;
}

void MiddleElidingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const QStyleOptionViewItem cell = cellOption(option, index);
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
}

} // namespace glim
