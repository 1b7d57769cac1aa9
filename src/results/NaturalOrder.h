// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

namespace glim {

/// Compares two texts as a person reads them: capitals and small letters alike, and a run of
/// digits as the number it writes, so "img2" comes before "IMG10". Returns less than, equal to or
/// greater than 0. Texts that differ only in case or in leading zeros ("img2", "IMG02") are equal.
int NaturalCompare(QStringView a, QStringView b);

} // namespace glim
