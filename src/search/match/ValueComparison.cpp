// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueComparison.h"

namespace glim {

ValueComparison::ValueComparison(std::vector<ValueCondition> conditions)
    : m_conditions(std::move(conditions)) {
    m_tags.reserve(m_conditions.size());
    for (const ValueCondition& condition : m_conditions) {
        if (condition.tag.isEmpty()) {
            m_tags.emplace_back();
        } else {
            m_tags.emplace_back(TagPattern(condition.tag));
            m_looksAtTags = true;
        }
    }
}

bool ValueComparison::test(QStringView tag, QStringView value, std::vector<char>& held) const {
    // The value is read once, whatever the number of conditions; most are words and stop there.
    return test(tag, ReadMetadataValue(value), held);
}

bool ValueComparison::test(QStringView tag, const MetadataValue& read, std::vector<char>& held) const {
    if (read.kind == MetadataValue::Kind::None)
        return false;
    bool any = false;
    for (size_t i = 0; i < m_conditions.size(); ++i) {
        if (m_tags[i] && !m_tags[i]->matches(tag))
            continue;
        if (Satisfies(m_conditions[i], read)) {
            held[i] = 1;
            any = true;
        }
    }
    return any;
}

} // namespace glim
