/*
 * Lays the result list out as a one-sheet xlsx workbook with libxlsxwriter, and picks a fresh file
 * name for it. ForEachSpreadsheetCell decides where each header and cell lands and hands them one
 * at a time to a callback. WriteResultsWorkbook's callback cleans each text for the sheet, cuts it
 * to the cell limit, writes it and tracks each column's longest text for the widths set
 * afterwards. The workbook runs in constant-memory mode, so cells must arrive row by row in order,
 * as the walker produces them. Any write or close failure deletes the file and throws.
 */
#include "SpreadsheetExport.h"

#include "ResultTable.h"
#include "common/EventPacing.h"
#include "common/NativeText.h"
#include "common/RuntimeError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace glim {

namespace {
// A sheet stores text, not bytes: a name's bytes that are not UTF-8 (carried as lone surrogates)
// are shown as U+FFFD, as a file manager shows them, so the workbook stays readable.
QString cellDisplayForm(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        // A high surrogate followed by a low one is a valid pair, and both are kept by skipping
        // past the low one; any other surrogate is lone.
        if (c.isHighSurrogate() && i + 1 < out.size() && out.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar(QChar::ReplacementCharacter);
    }
    return out;
}
} // namespace

int ForEachSpreadsheetCell(const ResultTable& list, int maxSheetRows,
                           const std::function<void(int row, int column, const QString& text)>& cell) {
    // An empty list, or no room for even the header row, lays out nothing, not even the headers.
    if (list.rows() == 0 || maxSheetRows < 1)
        return 0;
    // Headers are packed left: with first-row cells "a", "", "c", headers 0 and 2 go to sheet
    // columns 1 and 2.
    int x = 1;
    for (int c = 0; c < list.columns(); ++c) {
        if (!list.cell(0, c).isEmpty())
            cell(1, x++, list.header(c));
    }
    EventPacer pacer;
    int y = 2;
    int laidOut = 0;
    // Sheet row 1 is the header, so list rows start at y = 2; with maxSheetRows 3, list rows 0 and
    // 1 are laid out and 2 is returned. A row whose cells are all empty still uses a sheet row and
    // is counted.
    for (int r = 0; r < list.rows() && y <= maxSheetRows; ++r, ++y, ++laidOut) {
        pacer.tick();
        if (r >= list.rows())
            break;
        x = 1;
        for (int c = 0; c < list.columns(); ++c) {
            const QStringView text = list.cell(r, c);
            if (text.isEmpty())
                continue;
            QString value = text.toString();
            // Every "=" goes, not only a leading one: "=a=b" becomes "ab", and "=" alone becomes
            // an empty text that is still handed on.
            if (c > 0)
                value.remove(u'=');
            cell(y, x++, value);
        }
    }
    return laidOut;
}

WorkbookContent WriteResultsWorkbook(const ResultTable& list, const QString& path, int maxSheetRows) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go out in order; nothing is kept per cell
    // The C library opens the file by its native bytes, and the same bytes are used to unlink it
    // on failure.
    const QByteArray nativePath = encodeBytes(path);
    lxw_workbook* workbook = workbook_new_opt(nativePath.constData(), &options);
    if (!workbook)
        throw RuntimeError(QStringLiteral("The workbook %1 could not be made").arg(path), PathNotFound);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);

    // Indexed by sheet column minus one, and grown as wider rows appear.
    std::vector<int> longest;
    lxw_error error = LXW_NO_ERROR;
    WorkbookContent content;
    content.rows = ForEachSpreadsheetCell(list, maxSheetRows, [&](int row, int column, const QString& text) {
        if (size_t(column) > longest.size())
            longest.resize(size_t(column), 0);
        // Measured before replacement and cutting, in UTF-16 units, so an empty value still widens
        // nothing but keeps its column's entry.
        longest[size_t(column - 1)] = std::max(longest[size_t(column - 1)], int(text.size()));
        if (text.isEmpty())
            return; // a value that was only "=" keeps its column and stays empty
        QString shown = cellDisplayForm(text);
        if (shown.size() > CellTextLimit) {
            // never half a surrogate pair at the cut
            shown.truncate(shown.at(CellTextLimit - 1).isHighSurrogate() ? CellTextLimit - 1 : CellTextLimit);
            ++content.cutCells;
        }
        const QByteArray utf8 = shown.toUtf8();
        const lxw_error e = worksheet_write_string(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                                   utf8.constData(), nullptr);
        // Only the first write error is kept; the remaining cells are still written.
        if (e != LXW_NO_ERROR && error == LXW_NO_ERROR)
            error = e;
    });
    for (size_t c = 0; c < longest.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(255.0, longest[c] + 1.0), nullptr);
    // Closed even after a write error, so the workbook's memory is always released before the file
    // is removed.
    const lxw_error closed = workbook_close(workbook);
    if (error != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        // Half a workbook is no workbook: nothing is left to be opened by mistake.
        ::unlink(nativePath.constData());
        throw RuntimeError(
            QStringLiteral("The workbook %1 could not be written: %2")
                .arg(path, QString::fromUtf8(lxw_strerror(error != LXW_NO_ERROR ? error : closed))),
            GeneralFailure);
    }
    return content;
}

QString NewWorkbookPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Glimmerine/Exports");
    if (!QDir().mkpath(folder))
        throw RuntimeError(QStringLiteral("The folder %1 could not be made").arg(folder), PathNotFound);
    const QString stem =
        QStringLiteral("%1/Glimmerine results %2")
            .arg(folder, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    QString path = stem + QStringLiteral(".xlsx");
    // Names are to the second; a taken name gets " (2)", then " (3)", and so on until no file has
    // it.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QStringLiteral("%1 (%2).xlsx").arg(stem).arg(n);
    return path;
}

} // namespace glim
