// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueComparison.h"

#include "common/CaseFold.h"

namespace glim {

using Kind = Condition::Kind;

namespace {

// Whether the value folds to `folded`. ASCII folds to ASCII one for one, so there Qt's own
// comparison agrees and no copy is made.
bool EqualsFolded(QStringView value, QStringView folded) {
    // Any character at or above 0x80 sends the whole value through FoldCase and compares the
    // result with `folded`; a value of ASCII alone gets the case-insensitive comparison without a
    // copy.
    for (QChar c : value) {
        if (c.unicode() >= 0x80)
            return FoldCase(value) == folded;
    }
    return value.compare(folded, Qt::CaseInsensitive) == 0;
}

} // namespace

// Each group becomes the indices of its top-level nodes; holdsWhere needs every group to hold, and
// a group holds when any one of its nodes does. Top-level leaves are shown and not watched.
ValueComparison::ValueComparison(std::vector<std::vector<Condition>> groups) {
    for (const std::vector<Condition>& group : groups) {
        std::vector<size_t> nodes;
        for (const Condition& condition : group)
            nodes.push_back(addNode(condition, true, false));
        m_groupNodes.push_back(std::move(nodes));
    }
}

size_t ValueComparison::addNode(const Condition& condition, bool shown, bool watched) {
    Node node;
    node.typed = condition.typed;
    // A Not becomes a negated node over the node of its first inner condition, which is added
    // first and so has the lower index; that inner leaf is never shown but is watched.
    if (condition.kind == Kind::Not) {
        node.negated = true;
        node.inner = addNode(condition.inner.front(), false, true);
    } else {
        // A leaf is watched only when it has a tag and is inside a Not or is a Has.
        Leaf leaf{condition.kind,
                  condition.tag,
                  std::nullopt,
                  condition.value,
                  {},
                  shown,
                  (watched || condition.kind == Kind::Has) && !condition.tag.isEmpty()};
        if (!condition.tag.isEmpty()) {
            leaf.tag.emplace(condition.tag);
            m_looksAtTags = true;
        } else {
            // A leaf with no tag applies to every line, so tagsLookedAt then gives no list at all.
            m_everyTag = true;
        }
        if (condition.kind == Kind::Contains || condition.kind == Kind::Equals ||
            condition.kind == Kind::DiffersFrom)
            leaf.foldedText = FoldCase(condition.text);
        m_readsValues = m_readsValues || condition.kind == Kind::Value;
        const auto namesADate = [](const MetadataValue& v) {
            return v.kind == MetadataValue::Kind::Date || v.year;
        };
        // The bit is the index this leaf is about to take; leaves from MostJudgedLeaves on get no
        // bit.
        if (condition.kind == Kind::Value && m_leaves.size() < MostJudgedLeaves &&
            (namesADate(condition.value.value) || namesADate(condition.value.high)))
            m_dateLeaves |= quint64(1) << m_leaves.size();
        // A tag that is watched for must be seen on any line, a value or not.
        m_valuesOnly = m_valuesOnly && condition.kind == Kind::Value && !leaf.watched;
        if (leaf.watched)
            m_watched.push_back({condition.tag, m_leaves.size()});
        // The leaf index is the size before the push, so leaves are numbered in the order they are
        // added.
        node.leaf = m_leaves.size();
        m_leaves.push_back(std::move(leaf));
    }
    m_nodes.push_back(std::move(node));
    return m_nodes.size() - 1;
}

// An empty list means every tag; otherwise each leaf's tag text appears once, in leaf order.
QStringList ValueComparison::tagsLookedAt() const {
    QStringList tags;
    if (m_everyTag)
        return tags;
    for (const Leaf& leaf : m_leaves) {
        if (!tags.contains(leaf.tagText))
            tags << leaf.tagText;
    }
    return tags;
}

// `held` and `seen` need a slot for each leaf and are only ever set here, never cleared, so they
// build up over all the lines fed in. The result tells whether a shown leaf was satisfied on this
// line.
bool ValueComparison::test(QStringView tag, QStringView value, const MetadataValue& read,
                           std::vector<char>& held, std::vector<char>& seen) const {
    bool shown = false;
    for (size_t i = 0; i < m_leaves.size(); ++i) {
        const Leaf& leaf = m_leaves[i];
        if (leaf.tag && !leaf.tag->matches(tag))
            continue;
        if (leaf.watched)
            seen[i] = 1;
        bool satisfied = false;
        switch (leaf.kind) {
        case Kind::Value:
            satisfied = Satisfies(leaf.value, read);
            break;
        case Kind::Has:
            satisfied = true;
            break;
        case Kind::Contains:
            // An empty value is never found, as in a text search.
            satisfied = !value.isEmpty() && ContainsFolded(value, leaf.foldedText);
            break;
        case Kind::Equals:
        case Kind::DiffersFrom:
            satisfied =
                !value.isEmpty() && EqualsFolded(value, leaf.foldedText) == (leaf.kind == Kind::Equals);
            break;
        case Kind::Not:
            break;
        }
        if (satisfied) {
            held[i] = 1;
            shown = shown || leaf.shown;
        }
    }
    return shown;
}

// Leaves with tags "ISO", "*Date*" and none give 0b110 for the tag "Date/Time Original": leaf 0 is
// skipped and leaves 1 and 2 apply.
quint64 ValueComparison::leavesFor(QStringView tag) const {
    quint64 leaves = 0;
    for (size_t i = 0; i < m_leaves.size() && i < MostJudgedLeaves; ++i) {
        if (!m_leaves[i].tag || m_leaves[i].tag->matches(tag))
            leaves |= quint64(1) << i;
    }
    return leaves;
}

quint64 ValueComparison::satisfiedAmong(quint64 leaves, const MetadataValue& read) const {
    quint64 satisfied = 0;
    // The loop ends once no higher bit is left: for 0b110 it looks at leaves 0, 1 and 2 only.
    for (size_t i = 0; i < MostJudgedLeaves && leaves >> i != 0; ++i) {
        if ((leaves >> i & 1) && Satisfies(m_leaves[i].value, read))
            satisfied |= quint64(1) << i;
    }
    return satisfied;
}

template <typename IsHeld> bool ValueComparison::nodeHoldsWhere(size_t node, const IsHeld& isHeld) const {
    const Node& n = m_nodes[node];
    // A negated node holds exactly when its inner node does not, through as many Nots as are
    // nested.
    return n.negated ? !nodeHoldsWhere(n.inner, isHeld) : isHeld(n.leaf);
}

// With no groups this holds at once.
template <typename IsHeld> bool ValueComparison::holdsWhere(const IsHeld& isHeld) const {
    for (const std::vector<size_t>& group : m_groupNodes) {
        bool any = false;
        for (size_t node : group)
            any = any || nodeHoldsWhere(node, isHeld);
        if (!any)
            return false;
    }
    return true;
}

bool ValueComparison::nodeHolds(size_t node, const std::vector<char>& held) const {
    return nodeHoldsWhere(node, [&held](size_t leaf) { return held[leaf] != 0; });
}

bool ValueComparison::holds(const std::vector<char>& held) const {
    return holdsWhere([&held](size_t leaf) { return held[leaf] != 0; });
}

bool ValueComparison::holds(quint64 held) const {
    // A leaf past the mask's width is taken as not held.
    return holdsWhere([held](size_t leaf) { return leaf < MostJudgedLeaves && (held >> leaf & 1) != 0; });
}

// Gives the typed text of each negated top-level node that holds, that is, whose inner condition
// was never satisfied on any line; a node in several groups is listed for each.
std::vector<QString> ValueComparison::absences(const std::vector<char>& held) const {
    std::vector<QString> typed;
    for (const std::vector<size_t>& group : m_groupNodes) {
        for (size_t node : group) {
            if (m_nodes[node].negated && nodeHolds(node, held))
                typed.push_back(m_nodes[node].typed);
        }
    }
    return typed;
}

} // namespace glim
