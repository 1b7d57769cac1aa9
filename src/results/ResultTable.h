// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace glim {

/// The columns of the results, in their order on screen and in every export.
enum class ResultColumn { Image, Tag, Value };
inline constexpr int ResultColumnCount = 3;

/// A list with column headers and ticked rows, as the exports read it. Columns are numbered as
/// ResultColumn counts them, so that the exports can loop over them.
class ResultTable {
public:
    virtual ~ResultTable() = default;

    QStringView cell(int row, ResultColumn column) const { return cell(row, int(column)); }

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

/// The headers of the results in every export, by ResultColumn: English in every language.
inline const QString ResultHeaders[ResultColumnCount] = {
    QStringLiteral("Image"), QStringLiteral("Metadata Tag"), QStringLiteral("Value")};

/// The text with each byte of a name that was not UTF-8 (carried as a lone surrogate) turned into
/// U+FFFD, as a file manager shows it: what a sheet or a UTF-8 text file can hold.
QString WithReplacementCharacters(const QString& text);

/// A plain table of rows in memory, every row ticked unless told otherwise.
class PlainResultTable final : public ResultTable {
public:
    explicit PlainResultTable(std::vector<ResultRow> rows = {}) : m_rows(std::move(rows)) {}

    using ResultTable::cell;
    int columns() const override { return ResultColumnCount; }
    QString header(int column) const override { return ResultHeaders[column]; }
    int rows() const override { return int(m_rows.size()); }
    QStringView cell(int row, int column) const override;
    bool isTicked(int row) const override { return m_rows[size_t(row)].ticked; }

    std::vector<ResultRow>& data() { return m_rows; }

private:
    std::vector<ResultRow> m_rows;
};

} // namespace glim
