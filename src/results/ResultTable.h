#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace glim {

/// A list with column headers and ticked rows, as the exports read it. Column 0 is the row's own
/// text (the path), the others its sub-items.
class ResultTable {
public:
    virtual ~ResultTable() = default;

    virtual int columns() const = 0;
    virtual QString header(int column) const = 0;
    virtual int rows() const = 0;
    /// Valid until the table changes.
    virtual QStringView cell(int row, int column) const = 0;
    virtual bool isTicked(int row) const = 0;
};

/// One found line: the image's path, the tag and the value.
struct ResultRow {
    QString path;
    QString tag;
    QString value;
    bool ticked = false;
};

/// The three headers of the results list.
inline const QString ResultHeaders[3] = {QStringLiteral("Image"), QStringLiteral("Metadata Tag"),
                                         QStringLiteral("Value")};

/// A plain table of rows in memory, every row ticked unless told otherwise.
class PlainResultTable final : public ResultTable {
public:
    explicit PlainResultTable(std::vector<ResultRow> rows = {}) : m_rows(std::move(rows)) {}

    int columns() const override { return 3; }
    QString header(int column) const override { return ResultHeaders[column]; }
    int rows() const override { return int(m_rows.size()); }
    QStringView cell(int row, int column) const override;
    bool isTicked(int row) const override { return m_rows[size_t(row)].ticked; }

    std::vector<ResultRow>& data() { return m_rows; }

private:
    std::vector<ResultRow> m_rows;
};

} // namespace glim
