// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace glim {

/// Full Unicode case folding: two texts that differ only in case fold to the same text, also
/// where a letter's other case is several letters ("Straße" and "STRASSE" both give "strasse").
QString FoldCase(QStringView text);

/// True when `foldedNeedle` occurs in `haystack` ignoring case by full case folding.
/// `foldedNeedle` must already be folded (a phrase is folded once for many values); `haystack` is
/// folded here.
bool ContainsFolded(QStringView haystack, QStringView foldedNeedle);

} // namespace glim
