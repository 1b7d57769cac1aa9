// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsSortModel.h"

#include "NaturalOrder.h"
#include "ResultsModel.h"

#include <algorithm>

namespace glim {

ResultsSortModel::ResultsSortModel(ResultsModel& results, QObject* parent)
    : QSortFilterProxyModel(parent), m_results(results) {
    // The proxy reads the same ResultsModel that m_results refers to, so its mapped rows and
    // m_results' rows always agree.
    setSourceModel(&results);
}

QStringView ResultsSortModel::cell(int row, int column) const {
    // A shown row is mapped to its result row first, so exports read the rows in the order the
    // list shows them.
    return m_results.cell(resultRow(row), column);
}

bool ResultsSortModel::isTicked(int row) const {
    return m_results.isTicked(resultRow(row));
}

QVariant ResultsSortModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Every column starts ascending; other roles fall through to the base class.
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

QMimeData* ResultsSortModel::mimeData(const QModelIndexList& indexes) const {
    std::vector<int> shown;
    for (const QModelIndex& index : indexes) {
        // Only indexes of this view count, since their rows are shown rows. Sorting them puts the
        // files in screen order before each is mapped to its result row.
        if (index.isValid() && index.model() == this)
            shown.push_back(index.row());
    }
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    std::vector<int> rows;
    rows.reserve(shown.size());
    for (int row : shown)
        rows.push_back(resultRow(row));
    return m_results.mimeDataForRows(rows);
}

// Qt passes source indexes here, so m_results is read directly and the row numbers are the order
// in which rows were found.
bool ResultsSortModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int order = NaturalCompare(m_results.cell(left.row(), left.column()),
                                     m_results.cell(right.row(), right.column()));
    // For equal texts, found order decides. Rows 3 and 7 compare as 3 < 7 when ascending and 3 > 7
    // when descending, so after the reversal row 3 still comes first.
    if (order != 0)
        return order < 0;
    // A descending sort asks with the two rows swapped: equal rows stay in the order found either way.
    return sortOrder() == Qt::AscendingOrder ? left.row() < right.row() : left.row() > right.row();
}

} // namespace glim
