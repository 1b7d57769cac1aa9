// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

namespace glim {

/// The tag of a line ExifTool prints with its group (`-G1`), as shown in the results: the group in
/// brackets, one blank, the tag's name ("[IFD0]          Make" gives "[IFD0] Make"). ExifTool pads
/// the bracketed group to a column; that padding goes, the blanks within the name stay. Blanks
/// around the whole are dropped, and a tag without a group in front is returned trimmed.
QString ShowGroupedTag(QStringView rawTag);

} // namespace glim
