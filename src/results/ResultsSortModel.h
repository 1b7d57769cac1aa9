// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultTable.h"

#include <QSortFilterProxyModel>

namespace glim {

class ResultsModel;

/// The results as the list shows them: in the order they were found, or sorted by a column when
/// the user asks. The results themselves never change order; this view over them does.
///
/// As a ResultTable it reads the rows in the order shown, so that what is exported, copied or
/// opened follows the list on screen. Texts sort in NaturalCompare's order; rows that compare
/// equal keep the order they were found in, in either direction, and rows found while the list is
/// sorted take their sorted place.
class ResultsSortModel : public QSortFilterProxyModel, public ResultTable {
    Q_OBJECT
public:
    explicit ResultsSortModel(ResultsModel& results, QObject* parent = nullptr);

    /// The row of the results that a row of this view shows.
    int resultRow(int shownRow) const { return mapToSource(index(shownRow, 0)).row(); }

    using ResultTable::cell;
    int columns() const override { return ResultColumnCount; }
    QString header(int column) const override { return ExportHeaders[column]; }
    int rows() const override { return rowCount(); }
    QStringView cell(int row, int column) const override;
    bool isTicked(int row) const override;

    /// A first click on a header sorts from the smallest up.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    /// Files dragged out go in the order shown.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    ResultsModel& m_results;
};

} // namespace glim
