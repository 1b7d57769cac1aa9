// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace glim {

/// Draws a column's text shortened in the middle, so that a long path keeps its file name in
/// view ("/home/ann/…/IMG_0042.jpg").
class MiddleElidingDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Public, so that what a cell is drawn with can be looked at.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace glim
