// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/MetadataLine.h"

#include <QString>
#include <vector>

namespace glim {

/// Cuts a report into its metadata lines. Lines end at LF (one CR before it is dropped; a lone CR
/// stays). Empty lines, the version line and every line holding "Directory" are skipped, as is a
/// line without ":". The tag is the text before the first ":", the value all after it.
std::vector<MetadataLine> CutDumpIntoLines(const QString& dump);

} // namespace glim
