// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QAbstractItemView;

namespace glim {

/// What a screen reader is told about the results list: a table of cells under a row of column
/// headers, numbered as Qt's own item views number them, so that the view's focus and change
/// notices name the right cell. Unlike Qt's own, a cell that can be ticked says so ("checkable"),
/// so that an unticked row is announced as a tick box that is off rather than as nothing, and
/// offers the toggle action.
class ResultsListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit ResultsListAccessible(QAbstractItemView* view);
    ~ResultsListAccessible() override;

    /// Serves views whose object name is `objectName`; Qt's own serve the others.
    static void installFor(const QString& objectName);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QAccessibleInterface* cellAt(int row, int column) const override;
    QAccessibleInterface* caption() const override;
    QAccessibleInterface* summary() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    QAbstractItemView* view() const;
    /// The cell's number among the children: the header row first, then the rows.
    int childIndex(int row, int column) const;
    void forgetCells();

    mutable QHash<int, QAccessible::Id> m_cells;
};

} // namespace glim
