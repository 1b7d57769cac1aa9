// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpreadsheetExport.h"

#include "common/NativeText.h"
#include "common/RuntimeError.h"
#include "results/ResultTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace glim {

int ForEachSpreadsheetCell(const ResultTable& list, int maxSheetRows,
                           const std::function<void(int row, int column, const QString& text)>& cell) {
    if (list.rows() == 0 || maxSheetRows < 1)
        return 0;
    int x = 1;
    // A row found by absence has a tag and no value; the sheet still says what its columns hold.
    const bool foundByAbsence =
        list.cell(0, ResultColumn::Value).isEmpty() && !list.cell(0, ResultColumn::Tag).isEmpty();
    for (int c = 0; c < list.columns(); ++c) {
        if (!list.cell(0, c).isEmpty() || (c == int(ResultColumn::Value) && foundByAbsence))
            cell(1, x++, list.header(c));
    }
    int y = 2;
    int laidOut = 0;
    for (int r = 0; r < list.rows() && y <= maxSheetRows; ++r, ++y, ++laidOut) {
        x = 1;
        for (int c = 0; c < list.columns(); ++c) {
            const QStringView text = list.cell(r, c);
            if (text.isEmpty())
                continue;
            QString value = text.toString();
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
    const QByteArray nativePath = encodeBytes(path);
    lxw_workbook* workbook = workbook_new_opt(nativePath.constData(), &options);
    if (!workbook) {
        ::unlink(nativePath.constData()); // the name reserved for it, if any
        //: %1 is the spreadsheet file's path.
        throw RuntimeError(
            QCoreApplication::translate("glim::SpreadsheetExport", "The workbook %1 could not be made")
                .arg(path),
            PathNotFound);
    }
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);

    std::vector<int> longest;
    lxw_error error = LXW_NO_ERROR;
    WorkbookContent content;
    content.rows = ForEachSpreadsheetCell(list, maxSheetRows, [&](int row, int column, const QString& text) {
        if (size_t(column) > longest.size())
            longest.resize(size_t(column), 0);
        longest[size_t(column - 1)] = std::max(longest[size_t(column - 1)], int(text.size()));
        if (text.isEmpty())
            return; // a value that was only "=" keeps its column and stays empty
        // A sheet stores text, not bytes.
        QString shown = WithReplacementCharacters(text);
        if (shown.size() > CellTextLimit) {
            // never half a surrogate pair at the cut
            shown.truncate(shown.at(CellTextLimit - 1).isHighSurrogate() ? CellTextLimit - 1 : CellTextLimit);
            ++content.cutCells;
        }
        const QByteArray utf8 = shown.toUtf8();
        const lxw_error e = worksheet_write_string(sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                                                   utf8.constData(), nullptr);
        if (e != LXW_NO_ERROR && error == LXW_NO_ERROR)
            error = e;
    });
    for (size_t c = 0; c < longest.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::min(255.0, longest[c] + 1.0), nullptr);
    const lxw_error closed = workbook_close(workbook);
    if (error != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        // Half a workbook is no workbook: nothing is left to be opened by mistake.
        ::unlink(nativePath.constData());
        throw RuntimeError(
            //: %1 is the spreadsheet file's path, %2 the spreadsheet library's reason (in English).
            QCoreApplication::translate("glim::SpreadsheetExport", "The workbook %1 could not be written: %2")
                .arg(path, QString::fromUtf8(lxw_strerror(error != LXW_NO_ERROR ? error : closed))),
            GeneralFailure);
    }
    return content;
}

QString NewWorkbookPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Glimmerine/Exports");
    if (!QDir().mkpath(folder))
        //: %1 is the folder the spreadsheet files are kept in.
        throw RuntimeError(
            QCoreApplication::translate("glim::SpreadsheetExport", "The folder %1 could not be made")
                .arg(folder),
            PathNotFound);
    const QString stem =
        QStringLiteral("%1/Glimmerine results %2")
            .arg(folder, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
    // The name is taken by making the file at once, empty: two exports in the same second, each
    // written on a thread of its own, never share one.
    QString path = stem + QStringLiteral(".xlsx");
    for (int n = 2;; ++n) {
        QFile reserved(path);
        if (reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QFileInfo::exists(path))
            throw RuntimeError(
                //: %1 is the spreadsheet file's path, %2 the system's reason.
                QCoreApplication::translate("glim::SpreadsheetExport",
                                            "The workbook %1 could not be made: %2")
                    .arg(path, reserved.errorString()),
                PathNotFound);
        path = QStringLiteral("%1 (%2).xlsx").arg(stem).arg(n);
    }
}

} // namespace glim
