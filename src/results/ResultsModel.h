// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ResultTable.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <vector>

namespace glim {

/// The results list: rows of path, tag and value, each with a tick box that only the user sets.
///
/// A search can find millions of lines, so rows are compact: their text lives in large shared
/// blocks and a row holds only positions and lengths. Consecutive rows of one file share the
/// path's text.
class ResultsModel : public QAbstractTableModel, public ResultTable {
    Q_OBJECT
public:
    explicit ResultsModel(QObject* parent = nullptr);
    ~ResultsModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    /// Rows dragged out of the list hand over their files, each once, as file addresses made
    /// from the names' own bytes.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    /// The files of these rows, each once, in the order given.
    QMimeData* mimeDataForRows(const std::vector<int>& rowsInOrder) const;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    using ResultTable::cell;
    int columns() const override { return ResultColumnCount; }
    QString header(int column) const override { return ExportHeaders[column]; }
    int rows() const override { return int(m_rows.size()); }
    QStringView cell(int row, int column) const override;
    bool isTicked(int row) const override { return m_rows[size_t(row)].ticked; }

    /// Appends rows unticked, in one insertion.
    void append(const QString& path, const std::vector<std::pair<QString, QString>>& tagsAndValues);
    void append(const std::vector<ResultRow>& rows);
    void clear();
    void setTicked(int row, bool ticked);

    /// Removes every row whose path satisfies `remove`, keeping the others in order. The test is
    /// asked once per run of rows sharing a path. Returns how many rows went.
    int removeRowsWhosePath(const std::function<bool(QStringView path)>& remove);

    /// Bytes held beyond the text itself (row records and unused block space).
    size_t overheadBytes() const;
    size_t textBytes() const;

private:
    struct Row {
        quint64 pathPos;
        quint64 tagPos; // the value follows the tag directly
        quint32 pathLen;
        quint32 tagLen;
        quint32 valueLen;
        bool ticked;
    };
    class Arena;

    void appendRow(QStringView path, QStringView tag, QStringView value, bool ticked);

    std::vector<Row> m_rows;
    std::unique_ptr<Arena> m_text;
};

} // namespace glim
