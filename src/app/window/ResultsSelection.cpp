// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsSelection.h"

#include "app/cli/FindOutput.h"
#include "common/NativeText.h"
#include "platform/Clipboard.h"
#include "results/ResultsModel.h"
#include "results/export/ClipboardExport.h"

#include <QAbstractProxyModel>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTreeView>
#include <algorithm>

namespace glim {

namespace {

// The selected rows as the list shows them, from the top.
QModelIndexList SelectedShownRows(const QTreeView& view) {
    QModelIndexList rows = view.selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return rows;
}

QModelIndex ChosenShownRow(const QTreeView& view) {
    const QItemSelectionModel* selection = view.selectionModel();
    const QModelIndex current = view.currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row(), current.parent()))
        return current.siblingAtColumn(0);
    const QModelIndexList rows = SelectedShownRows(view);
    return rows.isEmpty() ? QModelIndex() : rows.first();
}

} // namespace

int ResultRowOf(const QModelIndex& shown) {
    const auto* sorted = qobject_cast<const QAbstractProxyModel*>(shown.model());
    return sorted ? sorted->mapToSource(shown).row() : shown.row();
}

int ChosenResultRow(const QTreeView& view) {
    const QModelIndex chosen = ChosenShownRow(view);
    return chosen.isValid() ? ResultRowOf(chosen) : -1;
}

QList<int> SelectedResultRows(const QTreeView& view) {
    QList<int> rows;
    for (const QModelIndex& index : SelectedShownRows(view))
        rows << ResultRowOf(index);
    return rows;
}

QString SelectedRowsText(const ResultTable& list, const QList<int>& rows) {
    QString text;
    for (int row : rows) {
        // Escaped as glimmerine-find shows a name on a terminal: the \xNN of a byte that is not
        // UTF-8 is not itself escaped again.
        text += displayEscaped(TsvField(list.cell(row, ResultColumn::Image)));
        text += u'\t';
        text += TsvField(list.cell(row, ResultColumn::Tag));
        text += u'\t';
        text += TsvField(list.cell(row, ResultColumn::Value));
        text += u'\n';
    }
    return text;
}

ResultsSelection::ResultsSelection(QTreeView& view, ResultsModel& results, Clipboard& clipboard,
                                   std::function<void(const QPoint&)> showMenu)
    : QObject(&view), m_view(view), m_results(results), m_clipboard(clipboard),
      m_showMenu(std::move(showMenu)) {
    m_view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows dragged to a file manager or another program hand over their files; nothing is
    // dropped on the results.
    m_view.setDragEnabled(true);
    m_view.setDragDropMode(QAbstractItemView::DragOnly);
    m_view.setDefaultDropAction(Qt::CopyAction);
    m_view.installEventFilter(this);
}

void ResultsSelection::copySelectedRows() {
    const QList<int> rows = SelectedResultRows(m_view);
    if (rows.isEmpty())
        return;
    QStringList paths;
    for (int row : rows)
        paths << m_results.cell(row, ResultColumn::Image).toString();
    paths.removeDuplicates();
    ClearClipboard(m_clipboard);
    m_clipboard.setFiles(SelectedRowsText(m_results, rows), paths);
}

void ResultsSelection::toggleSelectedTicks() {
    const QList<int> rows = SelectedResultRows(m_view);
    const bool tick =
        std::any_of(rows.begin(), rows.end(), [this](int row) { return !m_results.isTicked(row); });
    for (int row : rows)
        m_results.setTicked(row, tick);
}

void ResultsSelection::showMenuOnChosenRow() {
    const QModelIndex chosen = ChosenShownRow(m_view);
    QPoint at;
    if (chosen.isValid()) {
        m_view.scrollTo(chosen);
        at = m_view.visualRect(chosen).center();
    }
    m_showMenu(at);
}

bool ResultsSelection::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_view)
        return false;
    if (event->type() == QEvent::ContextMenu) {
        // The desktop asks for the menu from the keyboard as well as sending the Menu key: the key
        // opens it on the chosen row, and this request would open it again under the pointer.
        return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy)) {
        copySelectedRows();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Space && modifiers == Qt::NoModifier) {
        toggleSelectedTicks();
        return true;
    }
    if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        showMenuOnChosenRow();
        return true;
    }
    return false;
}

} // namespace glim
