// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TagPattern.h"
#include "ValueConditions.h"

#include <QStringView>
#include <optional>
#include <vector>

namespace glim {

/// Compares a file's lines with a list of conditions. The file is found when every condition
/// holds on at least one of its lines; the lines to show are those that satisfied any.
class ValueComparison {
public:
    explicit ValueComparison(std::vector<ValueCondition> conditions);

    const std::vector<ValueCondition>& conditions() const { return m_conditions; }
    /// Whether some condition names a tag, so that the tag a line shows is worth making.
    bool looksAtTags() const { return m_looksAtTags; }

    /// Sets in `held` (one entry per condition) those the line satisfies; true when it satisfies
    /// any. `tag` is the tag as shown in the results.
    bool test(QStringView tag, QStringView value, std::vector<char>& held) const;
    /// The same for a value read already (ReadMetadataValue).
    bool test(QStringView tag, const MetadataValue& read, std::vector<char>& held) const;

private:
    std::vector<ValueCondition> m_conditions;
    std::vector<std::optional<TagPattern>> m_tags;
    bool m_looksAtTags = false;
};

} // namespace glim
