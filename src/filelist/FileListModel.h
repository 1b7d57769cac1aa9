// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace glim {

/// The input list: one column of file paths, in the order they were added, duplicates kept.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// Appends the path unchanged: no test of any kind.
    void append(const QString& path);
    void append(const QStringList& paths);
    void removeAt(int row);
    void clear();

    int count() const { return int(m_rows.size()); }
    const QString& text(int row) const { return m_rows.at(row); }
    void setText(int row, const QString& text);
    const QStringList& rows() const { return m_rows; }

    void setHeaderText(const QString& text);

private:
    QStringList m_rows;
    QString m_header;
};

} // namespace glim
