// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsListAccessible.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>

namespace glim {

namespace {

// The object name the factory serves: one list of one window kind.
QString& servedName() {
    // A function-local static holds the name, because the factory is a plain function that Qt
    // calls with no context of its own, and installFor and the factory must share it.
    static QString name;
    return name;
}

// A nullptr answer leaves the object to Qt's other factories. The class name must be the object's
// own, so only the query for its most derived class is answered. An empty served name would match
// any view without a name, so nothing is served before installFor.
QAccessibleInterface* makeResultsListAccessible(const QString& className, QObject* object) {
    auto* view = qobject_cast<QAbstractItemView*>(object);
    if (!view || className != QLatin1String(object->metaObject()->className()) || servedName().isEmpty() ||
        view->objectName() != servedName())
        return nullptr;
    return new ResultsListAccessible(view);
}

/// A cell of the list, or with `row` -1 the header of a column.
class Cell : public QAccessibleInterface,
             public QAccessibleTableCellInterface,
             public QAccessibleActionInterface {
public:
    // A header cell keeps an invalid index. A body cell holds a persistent index, which moves with
    // its row when rows are inserted or removed before it, and turns invalid when its row goes.
    Cell(QAbstractItemView* view, int row, int column)
        : m_view(view), m_row(row), m_column(column),
          m_index(row < 0 ? QModelIndex() : view->model()->index(row, column, view->rootIndex())) {}

    // m_view is a QPointer and becomes null once the view is destroyed. A header cell stays valid
    // while its column is still within the model's column count.
    bool isValid() const override {
        return m_view && m_view->model() &&
               (m_row < 0 ? m_column < m_view->model()->columnCount() : m_index.isValid());
    }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // The model's AccessibleTextRole comes first and the shown text is the fallback, so a column
    // can give a screen reader other wording than it shows. Header cells read the same roles
    // through headerData.
    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        const QAbstractItemModel* model = m_view->model();
        const auto value = [&](int role) {
            return m_row < 0 ? model->headerData(m_column, Qt::Horizontal, role).toString()
                             : model->data(m_index, role).toString();
        };
        if (t == QAccessible::Name) {
            const QString name = value(Qt::AccessibleTextRole);
            return name.isEmpty() ? value(Qt::DisplayRole) : name;
        }
        if (t == QAccessible::Description)
            return value(Qt::AccessibleDescriptionRole);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    // Rectangles are in screen coordinates. A header cell takes its section's place in the tree
    // view's header, so other views give it an empty rectangle. A body cell maps its rectangle
    // from viewport coordinates.
    QRect rect() const override {
        if (!isValid())
            return {};
        if (m_row < 0) {
            const auto* tree = qobject_cast<const QTreeView*>(m_view.data());
            if (!tree)
                return {};
            const QHeaderView* header = tree->header();
            return QRect(header->mapToGlobal(QPoint(header->sectionViewportPosition(m_column), 0)),
                         QSize(header->sectionSize(m_column), header->height()));
        }
        const QRect r = m_view->visualRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State st;
        if (!isValid())
            return st;
        if (m_row < 0) {
            st.invisible = m_view->isHidden();
            return st;
        }
        // A row scrolled out of the viewport counts as invisible, although the cell still exists.
        if (!m_view->viewport()->rect().intersects(m_view->visualRect(m_index)))
            st.invisible = true;
        const QItemSelectionModel* selection = m_view->selectionModel();
        st.selected = selection && selection->isSelected(m_index);
        st.focused = selection && selection->currentIndex() == m_index;
        const Qt::ItemFlags flags = m_index.flags();
        const QVariant tick = m_index.data(Qt::CheckStateRole);
        // A cell is checkable only when the model both flags it user-checkable and gives it a
        // check state; a partly checked value reads as not checked.
        st.checkable = (flags & Qt::ItemIsUserCheckable) && tick.isValid();
        st.checked = tick.isValid() && tick.toInt() == Qt::Checked;
        if (flags & Qt::ItemIsSelectable) {
            st.selectable = true;
            st.focusable = true;
            st.extSelectable = m_view->selectionMode() == QAbstractItemView::ExtendedSelection;
            st.multiSelectable = m_view->selectionMode() == QAbstractItemView::MultiSelection;
        }
        st.disabled = !(flags & Qt::ItemIsEnabled);
        return st;
    }

    // Header cells offer no action interface, so a screen reader cannot toggle a column header.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface && m_row >= 0)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return state().selected; }
    // A header cell is the table's child numbered by its column, because childIndex(-1, column) is
    // column itself.
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        if (m_row < 0)
            return {};
        if (QAccessibleInterface* table = parent()) {
            if (QAccessibleInterface* header = table->child(m_column))
                return {header};
        }
        return {};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    // A row's cell follows it when rows come before it.
    int rowIndex() const override { return m_row < 0 ? -1 : m_index.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    QStringList actionNames() const override {
        return state().checkable ? QStringList{toggleAction()} : QStringList();
    }
    // The state is read again when the action runs, so the toggle flips the model's current value
    // rather than one seen earlier.
    void doAction(const QString& actionName) override {
        if (actionName != toggleAction() || !state().checkable)
            return;
        m_view->model()->setData(m_index, state().checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QAbstractItemView> m_view;
    int m_row, m_column;
    QPersistentModelIndex m_index;
};

} // namespace

ResultsListAccessible::ResultsListAccessible(QAbstractItemView* view)
    : QAccessibleWidget(view, QAccessible::Table) {}

// The kept cells are registered with Qt, so they are deleted here rather than left behind in its
// registry.
ResultsListAccessible::~ResultsListAccessible() {
    forgetCells();
}

// The factory is installed only on the first call that finds no served name; later calls just
// change the name, so one list name is served at a time.
void ResultsListAccessible::installFor(const QString& objectName) {
    if (servedName().isEmpty())
        QAccessible::installFactory(&makeResultsListAccessible);
    servedName() = objectName;
}

QAbstractItemView* ResultsListAccessible::view() const {
    return static_cast<QAbstractItemView*>(widget());
}

void* ResultsListAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::Role ResultsListAccessible::role() const {
    return QAccessible::Table;
}

QString ResultsListAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Description)
        return view()->accessibleDescription();
    return QAccessibleWidget::text(t);
}

// Children are numbered row by row with the header row first. With 3 columns the header cells are
// 0 to 2 and row 0 is 3 to 5, so row 2, column 1 is (2+1)*3+1 = 10.
int ResultsListAccessible::childIndex(int row, int column) const {
    return (row + 1) * columnCount() + column;
}

// The header row counts too: 4 rows of 3 columns give 15 children.
int ResultsListAccessible::childCount() const {
    return (rowCount() + 1) * columnCount();
}

QAccessibleInterface* ResultsListAccessible::child(int index) const {
    const int columns = columnCount();
    if (index < 0 || columns == 0 || index >= childCount())
        return nullptr;
    // This undoes childIndex: with 3 columns, index 10 gives row 10/3-1 = 2 and column 1, and
    // index 2 gives row -1, a header.
    const int row = index / columns - 1, column = index % columns;
    const auto known = m_cells.constFind(index);
    if (known != m_cells.constEnd()) {
        // Without a screen reader listening the view sends no notice of its changes, and a cell
        // kept from before may have moved with its row or lost it.
        auto* kept = static_cast<Cell*>(QAccessible::accessibleInterface(*known));
        // A kept cell is reused only while its persistent index still sits on the row this index
        // asks for; otherwise it is deleted and a new one is made.
        if (kept && kept->isValid() && kept->rowIndex() == row)
            return kept;
        QAccessible::deleteAccessibleInterface(*known);
    }
    auto* cell = new Cell(view(), row, column);
    // Registering hands the cell to Qt's registry and gives an id; m_cells maps the child index to
    // that id, not to the pointer, so a deleted cell shows up as a null lookup.
    m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

// Only cells made by child() report this table as parent, so the cast holds once that check
// passes. A header cell's row -1 brings it back to 0 to columns-1.
int ResultsListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child || child->parent() != this)
        return -1;
    const auto* cell = static_cast<const Cell*>(child);
    return childIndex(cell->rowIndex(), cell->columnIndex());
}

// The point is mapped into the viewport, so only body cells are found; the header lies outside the
// viewport.
QAccessibleInterface* ResultsListAccessible::childAt(int x, int y) const {
    const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
}

// Only body rows are served here; header cells are reached through child().
QAccessibleInterface* ResultsListAccessible::cellAt(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    return child(childIndex(row, column));
}

QAccessibleInterface* ResultsListAccessible::caption() const {
    return nullptr;
}

QAccessibleInterface* ResultsListAccessible::summary() const {
    return nullptr;
}

QString ResultsListAccessible::columnDescription(int column) const {
    return view()->model() ? view()->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

QString ResultsListAccessible::rowDescription(int) const {
    return {};
}

int ResultsListAccessible::columnCount() const {
    return view()->model() ? view()->model()->columnCount(view()->rootIndex()) : 0;
}

int ResultsListAccessible::rowCount() const {
    return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0;
}

// selectedIndexes holds every selected cell, so one selected row of 3 columns counts as 3.
int ResultsListAccessible::selectedCellCount() const {
    return view()->selectionModel() ? int(view()->selectionModel()->selectedIndexes().size()) : 0;
}

int ResultsListAccessible::selectedColumnCount() const {
    return int(selectedColumns().size());
}

int ResultsListAccessible::selectedRowCount() const {
    return int(selectedRows().size());
}

QList<QAccessibleInterface*> ResultsListAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    if (view()->selectionModel()) {
        for (const QModelIndex& index : view()->selectionModel()->selectedIndexes())
            cells << cellAt(index.row(), index.column());
    }
    return cells;
}

QList<int> ResultsListAccessible::selectedColumns() const {
    QList<int> columns;
    if (view()->selectionModel()) {
        for (const QModelIndex& index : view()->selectionModel()->selectedColumns())
            columns << index.column();
    }
    return columns;
}

QList<int> ResultsListAccessible::selectedRows() const {
    QList<int> rows;
    if (view()->selectionModel()) {
        for (const QModelIndex& index : view()->selectionModel()->selectedRows())
            rows << index.row();
    }
    return rows;
}

bool ResultsListAccessible::isColumnSelected(int column) const {
    return view()->selectionModel() &&
           view()->selectionModel()->isColumnSelected(column, view()->rootIndex());
}

bool ResultsListAccessible::isRowSelected(int row) const {
    return view()->selectionModel() && view()->selectionModel()->isRowSelected(row, view()->rootIndex());
}

// Row 0's index with the Rows flag selects the whole row, adding to what is already selected; the
// result tells whether the request was passed on.
bool ResultsListAccessible::selectRow(int row) {
    if (!view()->selectionModel() || row < 0 || row >= rowCount())
        return false;
    view()->selectionModel()->select(view()->model()->index(row, 0, view()->rootIndex()),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

bool ResultsListAccessible::selectColumn(int) {
    // The list selects whole rows only.
    return false;
}

bool ResultsListAccessible::unselectRow(int row) {
    if (!view()->selectionModel() || row < 0 || row >= rowCount())
        return false;
    view()->selectionModel()->select(view()->model()->index(row, 0, view()->rootIndex()),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

bool ResultsListAccessible::unselectColumn(int) {
    return false;
}

void ResultsListAccessible::modelChange(QAccessibleTableModelChangeEvent*) {
    // Rows come, go and move in thousands (a search, a filter, a sort): the cells are made again
    // when next asked for rather than renumbered.
    forgetCells();
}

// Deleting by id removes each cell from Qt's registry; emptying the map stops child() from looking
// up ids that are gone.
void ResultsListAccessible::forgetCells() {
    for (QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
    m_cells.clear();
}

} // namespace glim
