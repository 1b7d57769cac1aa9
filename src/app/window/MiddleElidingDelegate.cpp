// SPDX-License-Identifier: GPL-3.0-or-later
#include "MiddleElidingDelegate.h"

namespace glim {

void MiddleElidingDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Set after the base has filled in the option, so the middle cut replaces any elide mode it
    // chose.
    option->textElideMode = Qt::ElideMiddle;
}

} // namespace glim
