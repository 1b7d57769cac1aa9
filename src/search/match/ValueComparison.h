// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TagPattern.h"
#include "ValueConditions.h"

#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace glim {

/// Judges a file's lines by a phrase of conditions (ParseValueConditions). The file is found when
/// every group holds, a group holding when one of its conditions does: a condition on lines when
/// some line satisfies it, `not` when none satisfies what it denies. Lines are looked at one by
/// one: each condition on lines (`leaf`) is marked held by the lines that satisfy it, and the
/// file is judged once all have been seen.
///
/// The lines to show are those that satisfied a condition not under `not`; each condition that
/// holds by absence adds one row of its own, showing the condition as typed.
class ValueComparison {
public:
    explicit ValueComparison(std::vector<std::vector<Condition>> groups);

    /// Whether some condition names a tag, so that the tag a line shows is worth making.
    bool looksAtTags() const { return m_looksAtTags; }
    /// Whether some condition compares values, so that a line's value is worth reading as one.
    bool readsValues() const { return m_readsValues; }
    /// Whether only lines that may be read as values (MayBeValue) can make a difference.
    bool valuesOnly() const { return m_valuesOnly; }
    /// The tags the lines that can make a difference have, as patterns; empty when every line may.
    QStringList tagsLookedAt() const;

    /// Conditions on lines, one entry each in `held` and `seen`.
    size_t leafCount() const { return m_leaves.size(); }

    /// Marks in `held` the conditions the line satisfies, and in `seen` those of `has`, `no` and
    /// `not` whose tag it has. `tag` is the tag as shown in the results; `read` the value as
    /// ReadMetadataValue read it, needed only when readsValues(). True when the line is to be
    /// shown should the file be found.
    bool test(QStringView tag, QStringView value, const MetadataValue& read, std::vector<char>& held,
              std::vector<char>& seen) const;

    /// For a comparison whose conditions all compare values (valuesOnly()), with at most
    /// MostJudgedLeaves of them: the conditions a line showing `tag` may satisfy, a bit each. A
    /// line none of whose conditions it satisfies changes nothing, and need not be looked at.
    static constexpr size_t MostJudgedLeaves = 64;
    quint64 leavesFor(QStringView tag) const;
    /// The conditions among `leaves` (from leavesFor()) that `read` satisfies.
    quint64 satisfiedAmong(quint64 leaves, const MetadataValue& read) const;
    /// Whether a value read as a date may satisfy one of the conditions in `leaves`: only one
    /// that names a date or a year can.
    bool datesMaySatisfy(quint64 leaves) const { return (leaves & m_dateLeaves) != 0; }
    /// Whether a file is found whose lines satisfy the conditions `held` (a bit each, as above).
    bool holds(quint64 held) const;

    /// Whether the file whose lines marked `held` is found.
    bool holds(const std::vector<char>& held) const;
    /// The conditions that hold by absence for the file, as typed, in the phrase's order.
    std::vector<QString> absences(const std::vector<char>& held) const;

    /// The tags of `has`, `no` and `not` conditions, which a misspelling would make hold or fail
    /// silently, with the leaf whose `seen` says whether a line had it.
    struct WatchedTag {
        QString tag;
        size_t leaf;
    };
    const std::vector<WatchedTag>& watchedTags() const { return m_watched; }

private:
    struct Leaf {
        Condition::Kind kind;
        QString tagText;
        std::optional<TagPattern> tag;
        ValueCondition value;
        QString foldedText;
        bool shown;
        bool watched;
    };
    // A condition of the phrase as judged: its leaf, or for `not` the node it denies.
    struct Node {
        bool negated = false;
        size_t leaf = 0;  // without negation
        size_t inner = 0; // with: index into m_nodes
        QString typed;
    };

    size_t addNode(const Condition& condition, bool shown, bool watched);
    bool nodeHolds(size_t node, const std::vector<char>& held) const;
    template <typename IsHeld> bool nodeHoldsWhere(size_t node, const IsHeld& isHeld) const;
    template <typename IsHeld> bool holdsWhere(const IsHeld& isHeld) const;

    std::vector<Leaf> m_leaves;
    std::vector<Node> m_nodes;
    std::vector<std::vector<size_t>> m_groupNodes;
    std::vector<WatchedTag> m_watched;
    bool m_looksAtTags = false;
    bool m_readsValues = false;
    bool m_valuesOnly = true;
    bool m_everyTag = false;
    quint64 m_dateLeaves = 0; // conditions on values that name a date or a year, a bit each
};

} // namespace glim
