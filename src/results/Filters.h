// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace glim {

class ResultsModel;

/// Removes every row whose path contains the phrase, ignoring case. The phrase is used as given,
/// blanks included. Returns how many rows went.
int RemoveEntriesContaining(ResultsModel& list, const QString& phrase);

/// Removes every row whose path does not contain the phrase, ignoring case.
int RemoveEntriesNotContaining(ResultsModel& list, const QString& phrase);

} // namespace glim
