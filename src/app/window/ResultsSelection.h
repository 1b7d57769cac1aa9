// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <functional>

class QModelIndex;
class QTreeView;

namespace glim {

class Clipboard;
class ResultTable;
class ResultsModel;

/// The row of the results an index of the results list shows (the list may show them sorted).
int ResultRowOf(const QModelIndex& shown);

/// The row of the results the list's commands act on: the current row when it is selected, else
/// the first selected row; -1 without a selection.
int ChosenResultRow(const QTreeView& view);

/// The rows of the results selected in the list, in the order the list shows them.
QList<int> SelectedResultRows(const QTreeView& view);

/// The selected rows as text, one line each: path, tag and value separated by TABs and escaped as
/// the tsv format of glimmerine-find escapes them; a name that is not UTF-8 shown as \xNN.
QString SelectedRowsText(const ResultTable& list, const QList<int>& rows);

/// The keys of the results list: Ctrl+C copies the selected rows, Space ticks or unticks them,
/// Shift+F10 and the Menu key open the right-click menu on the chosen row.
class ResultsSelection : public QObject {
    Q_OBJECT
public:
    /// `showMenu` opens the right-click menu at a point of the list's rows.
    ResultsSelection(QTreeView& view, ResultsModel& results, Clipboard& clipboard,
                     std::function<void(const QPoint&)> showMenu);

    void copySelectedRows();
    /// Ticks every selected row when any of them is unticked, else unticks them all.
    void toggleSelectedTicks();
    void showMenuOnChosenRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView& m_view;
    ResultsModel& m_results;
    Clipboard& m_clipboard;
    std::function<void(const QPoint&)> m_showMenu;
};

} // namespace glim
