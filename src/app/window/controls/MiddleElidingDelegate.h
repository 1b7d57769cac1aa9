// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

class QFontMetrics;

namespace glim {

/// `path` as it fits in `width` pixels: whole when it fits, else with whole folders taken out of
/// its middle ("/home/ann/…/IMG_0042.jpg"), the file name always whole. Only a name that is wider
/// than `width` by itself loses characters, from the middle of its stem, keeping its extension
/// ("IMG_2019…HDR.jpg").
QString ElidePath(const QString& path, const QFontMetrics& metrics, int width);

/// Draws a column of paths shortened by ElidePath, so that rows of long paths that look alike
/// still show which file each is.
class MiddleElidingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    QStyleOptionViewItem cellOption(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

} // namespace glim
