// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileListModel.h"

#include "common/NativeText.h"

namespace glim {

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

int FileListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count() || index.column() != 0)
        return {};
    // A byte that is not UTF-8 shows as \xNN, as in the results; text() keeps the name itself.
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return displayEscaped(m_rows.at(index.row()));
    return {};
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return m_header;
    return {};
}

void FileListModel::append(const QString& path) {
    // Both the first and last new row are count(), so with 3 rows the new row is row 3.
    beginInsertRows({}, count(), count());
    m_rows.append(path);
    endInsertRows();
}

void FileListModel::append(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    // The last row is count()+size-1, so 3 rows plus 2 paths inserts rows 3 to 4. An empty list
    // returns earlier because last would fall below first.
    beginInsertRows({}, count(), count() + int(paths.size()) - 1);
    m_rows.append(paths);
    endInsertRows();
}

void FileListModel::removeAt(int row) {
    // A row outside 0..count()-1 is ignored without any signal.
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void FileListModel::clear() {
    // Skips the reset, and the views' full refresh, when there is nothing to remove.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void FileListModel::setText(int row, const QString& text) {
    // The row must lie in 0..count()-1, and nothing here checks it, unlike removeAt.
    m_rows[row] = text;
    const QModelIndex idx = index(row, 0);
    Q_EMIT dataChanged(idx, idx);
}

void FileListModel::setHeaderText(const QString& text) {
    m_header = text;
    // Only section 0 has a header, so only that section is reported as changed.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
}

} // namespace glim
