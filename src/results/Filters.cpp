// SPDX-License-Identifier: GPL-3.0-or-later
#include "Filters.h"

#include "ResultsModel.h"

namespace glim {

namespace {

// Both the phrase and each path are lowered before the search. An empty phrase is found in every
// path, so it removes every row when removeWhenFound is true and none otherwise.
int removeWhere(ResultsModel& list, const QString& phrase, bool removeWhenFound) {
    const QString lowered = phrase.toLower();
    return list.removeRowsWhosePath([&](QStringView path) {
        const bool found = path.toString().toLower().contains(lowered);
        // A row goes when whether the phrase was found matches removeWhenFound.
        return found == removeWhenFound;
    });
}

} // namespace

int RemoveEntriesContaining(ResultsModel& list, const QString& phrase) {
    return removeWhere(list, phrase, true);
}

int RemoveEntriesNotContaining(ResultsModel& list, const QString& phrase) {
    return removeWhere(list, phrase, false);
}

} // namespace glim
