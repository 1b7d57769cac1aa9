// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/match/MatchRule.h"

#include <QString>

namespace glim {

/// What a search looks for: the phrase as typed (blanks included) and how it is compared.
struct Query {
    QString phrase;
    MatchRule::Options options;

    bool operator==(const Query&) const = default;
};

} // namespace glim
