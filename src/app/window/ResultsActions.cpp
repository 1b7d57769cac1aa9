// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsActions.h"

#include "MainWindow.h"
#include "ResultsSelection.h"
#include "SearchController.h"
#include "common/ErrorTrap.h"
#include "common/FileHelpers.h"
#include "common/NativeText.h"
#include "common/RuntimeError.h"
#include "filelist/FileListModel.h"
#include "platform/Clipboard.h"
#include "platform/DesktopOpener.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Spreadsheet.h"
#include "results/Filters.h"
#include "results/OpenFiles.h"
#include "results/ResultsModel.h"
#include "results/ResultsSortModel.h"
#include "results/export/ClipboardExport.h"
#include "results/export/ClipboardTextBuilder.h"
#include "results/export/CsvExport.h"
#include "results/export/ExportFormat.h"
#include "results/export/SpreadsheetExport.h"
#include "results/export/TextExport.h"
#include "results/export/WorkbookWriter.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QSaveFile>
#include <QTreeView>

namespace glim {

namespace {
// The pause after each file "Open All Files" opens.
constexpr int OpenAllPauseMs = 1000;
} // namespace

ResultsActions::ResultsActions(MainWindow& window) : m_window(window) {
    auto* view = m_window.control<QTreeView>(Control::ResultsList);
    m_menu = new QMenu(view);
    m_menu->setObjectName(QStringLiteral("ResultsMenu"));
    // A pop-up takes the colours of the window it opens from, not the desktop's.
    m_menu->setAttribute(Qt::WA_WindowPropagation);
    m_menu->addAction(QCoreApplication::translate("glim::ResultsActions", "Search These Files Only"),
                      [this] { searchTheseFilesOnly(); });
    m_menu->addAction(QCoreApplication::translate("glim::ResultsActions", "Open Containing Folder"),
                      [this] { openContainingFolder(); });
    m_menu->addAction(QCoreApplication::translate("glim::ResultsActions", "Copy Path"),
                      [this] { copyPath(); });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the rows' own coordinates.
    const auto showMenu = [this, view](const QPoint& pos) {
        if (!m_window.isBusy())
            m_menu->popup(view->viewport()->mapToGlobal(pos));
    };
    QObject::connect(view, &QWidget::customContextMenuRequested, m_menu, showMenu);
    new ResultsSelection(*view, m_window.results(), m_window.context().services.clipboard, showMenu);
}

void ResultsActions::clearResults() {
    ErrorTrap trap(m_window.context().services.boxes, m_window.handlerLocation(Control::ClearResults));
    trap(100, [&] { m_window.results().clear(); });
}

void ResultsActions::removeResultsContaining() {
    removeResults(true);
}

void ResultsActions::removeResultsNotContaining() {
    removeResults(false);
}

void ResultsActions::removeResults(bool containing) {
    MessageBoxes& boxes = m_window.context().services.boxes;
    ErrorTrap trap(boxes, m_window.handlerLocation(containing ? Control::RemoveResultsContaining
                                                              : Control::RemoveResultsNotContaining));
    const QString prompt =
        containing ? QCoreApplication::translate("glim::ResultsActions", "Remove entries containing: ")
                   : QCoreApplication::translate("glim::ResultsActions", "Remove entries not containing: ");
    QString answer;
    trap(100, [&] { answer = boxes.input(prompt, m_window.applicationTitle(), QString()); });
    if (trap.test(110, [&] { return answer.isEmpty(); }))
        return;
    trap(120, [&] { m_window.setMousePointer(WindowPointer::Hourglass); });
    trap(130, [&] {
        if (containing)
            RemoveEntriesContaining(m_window.results(), answer);
        else
            RemoveEntriesNotContaining(m_window.results(), answer);
    });
    trap(140, [&] { m_window.setMousePointer(WindowPointer::Default); });
}

// ---------------------------------------------------------------------------------------------
// Getting results out

namespace {

// The save dialog's file types, in the order it offers them; the first is the default.
QString ExportFileTypes() {
    return QStringLiteral("%1 (*.txt)|*.txt|%2 (*.csv)|*.csv|%3 (*.jsonl)|*.jsonl|")
        .arg(QCoreApplication::translate("glim::ResultsActions", "Text Files"),
             QCoreApplication::translate("glim::ResultsActions", "CSV Files"),
             QCoreApplication::translate("glim::ResultsActions", "JSON Lines"));
}
constexpr ExportFormat ExportFileTypeFormats[] = {ExportFormat::AlignedText, ExportFormat::Csv,
                                                  ExportFormat::JsonLines};

// The extension typed wins over the type picked: a user who writes "found.csv" wants CSV whatever
// the list showed.
ExportFormat FormatFor(const SaveFileAnswer& answer) {
    if (const std::optional<ExportFormat> typed = ExportFormatOfFileName(FileNameFromPath(answer.path)))
        return *typed;
    if (answer.fileType > 0 && answer.fileType < int(std::size(ExportFileTypeFormats)))
        return ExportFileTypeFormats[answer.fileType];
    return ExportFileTypeFormats[0];
}

// Written beside the target and put in its place only when complete, as the text export does.
void WriteRecordsFile(const ResultTable& list, const QString& fileName, ExportFormat format) {
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw RuntimeError(
            QCoreApplication::translate("glim::ResultsActions", "The file %1 could not be created: %2")
                .arg(fileName, file.errorString()),
            PathNotFound);
    const bool written = format == ExportFormat::Csv ? WriteCsv(list, file) : WriteJsonLines(list, file);
    if (!written || !file.commit()) {
        const QString problem = file.errorString();
        file.cancelWriting();
        throw RuntimeError(
            QCoreApplication::translate("glim::ResultsActions", "The file %1 could not be written: %2")
                .arg(fileName, problem),
            GeneralFailure);
    }
}

} // namespace

void ResultsActions::saveResultsAsText() {
    const Services& services = m_window.context().services;
    ErrorTrap trap(services.boxes, m_window.handlerLocation(Control::SaveResultsAsText));
    SaveFileAnswer answer;
    trap(100, [&] {
        answer = services.dialogs.saveFile(QCoreApplication::translate("glim::ResultsActions", "Save"),
                                           ExportFileTypes());
    });
    const QString name = answer.path;
    if (trap.test(110, [&] { return name.isEmpty(); }))
        return;
    bool proceed = true;
    trap(120, [&] {
        if (FileExists(name))
            proceed = services.boxes.question(
                QCoreApplication::translate("glim::ResultsActions", "Are you sure you wish to overwrite %1 ?")
                    .arg(name),
                m_window.applicationTitle());
    });
    if (!proceed)
        return;
    trap(130, [&] { m_window.setMousePointer(WindowPointer::Hourglass); });
    bool saved = false;
    const ExportFormat format = FormatFor(answer);
    if (format == ExportFormat::AlignedText) {
        trap(140, [&] {
            saved = WriteResultsTextFile(m_window.shownResults(), name, &m_window.progress(), services.boxes);
        });
    } else {
        trap(145, [&] {
            WriteRecordsFile(m_window.shownResults(), name, format);
            saved = true;
        });
    }
    trap(150, [&] { m_window.setMousePointer(WindowPointer::Default); });
    // A file that could not be written was reported already and must not be called saved.
    if (saved)
        trap(160, [&] { m_window.info(QCoreApplication::translate("glim::ResultsActions", "Done.")); });
}

void ResultsActions::copyResultsToClipboard() {
    const Services& services = m_window.context().services;
    const ResultTable& results = m_window.shownResults();
    ErrorTrap trap(services.boxes, m_window.handlerLocation(Control::CopyResults));
    // An empty list leaves the clipboard as it was, and is still confirmed.
    if (results.rows() == 0) {
        clipboardTextBuilt(std::nullopt);
        return;
    }
    // Lining up a long list takes a while: it is done on a thread of its own, and the clipboard is
    // filled when it is over.
    trap(100, [&] {
        auto* builder = new ClipboardTextBuilder(results, m_window.control<QTreeView>(Control::ResultsList));
        QObject::connect(builder, &ClipboardTextBuilder::finished, builder, [this, builder] {
            clipboardTextBuilt(builder->text());
            builder->deleteLater();
        });
        builder->start();
    });
}

void ResultsActions::clipboardTextBuilt(const std::optional<QString>& text) {
    const Services& services = m_window.context().services;
    ErrorTrap trap(services.boxes, m_window.handlerLocation(Control::CopyResults));
    bool copied = false;
    trap(100, [&] {
        if (text)
            PutTextOnClipboard(*text, services.clipboard);
        copied = true;
    });
    // Text the clipboard refused was reported and must not be said to be there.
    if (copied)
        trap(110, [&] {
            m_window.info(QCoreApplication::translate(
                "glim::ResultsActions", "Results have been copied to the clipboard.\r\rClick a text area "
                                        "where you normally type and press Ctrl+V to paste the clipboard."));
        });
}

void ResultsActions::saveResultsAsSpreadsheet() {
    const Services& services = m_window.context().services;
    ErrorTrap trap(services.boxes, m_window.handlerLocation(Control::SaveResultsAsSpreadsheet));
    if (trap.test(100, [&] { return m_window.shownResults().rows() == 0; }))
        return;
    if (m_spreadsheetCheckOut)
        return;
    m_spreadsheetCheckOut = true;
    // The desktop may take seconds to say which application opens a workbook: the rest follows
    // its answer. The answer can come after the window is gone, and with it these actions.
    const QPointer<MainWindow> window(&m_window);
    const auto answered = [this, window](bool installed) {
        if (!window)
            return;
        m_spreadsheetCheckOut = false;
        spreadsheetChecked(installed);
    };
    try {
        services.spreadsheet.checkInstalled(answered);
    } catch (...) {
        // A check that cannot be made finds no application.
        if (m_spreadsheetCheckOut)
            answered(false);
    }
}

void ResultsActions::spreadsheetChecked(bool installed) {
    const Services& services = m_window.context().services;
    const ResultTable& results = m_window.shownResults();
    ErrorTrap trap(services.boxes, m_window.handlerLocation(Control::SaveResultsAsSpreadsheet));
    if (!installed) {
        m_window.info(QCoreApplication::translate(
            "glim::ResultsActions", "Excel is not installed on this computer. You need to have it installed "
                                    "to use this software without error."));
        m_window.info(QCoreApplication::translate(
            "glim::ResultsActions",
            "Excel is not installed on this computer. You need to have it installed to use this feature."));
        return;
    }
    // The results may have been cleared while the check was out: nothing is left to export.
    if (results.rows() == 0)
        return;
    trap(120, [&] { m_window.setMousePointer(WindowPointer::Hourglass); });
    // Packing a large list takes seconds: it is done on a thread of its own, and the rest of the
    // handler follows when it is over.
    WorkbookWriter* writer = nullptr;
    trap(130, [&] {
        writer =
            new WorkbookWriter(results, NewWorkbookPath(), m_window.control<QTreeView>(Control::ResultsList));
        QObject::connect(writer, &WorkbookWriter::finished, writer, [this, writer] {
            workbookWritten(*writer);
            writer->deleteLater();
        });
        writer->start();
    });
    if (!writer)
        trap(160, [&] { m_window.setMousePointer(WindowPointer::Default); });
}

void ResultsActions::workbookWritten(const WorkbookWriter& writer) {
    const Services& services = m_window.context().services;
    ErrorTrap trap(services.boxes, m_window.handlerLocation(Control::SaveResultsAsSpreadsheet));
    bool complete = false;
    trap(130, [&] {
        if (writer.failure())
            std::rethrow_exception(writer.failure());
        complete = true;
    });
    if (complete) {
        const WorkbookContent& written = writer.content();
        // A sheet has room for a million rows; a longer list is exported as far as it fits.
        if (written.rows < writer.listRows())
            trap(140, [&] {
                m_window.info(
                    QCoreApplication::translate("glim::ResultsActions",
                                                "A spreadsheet holds at most %L1 rows of results: the first "
                                                "%L1 of %L2 were exported.")
                        .arg(written.rows)
                        .arg(writer.listRows()));
            });
        if (written.cutCells > 0)
            trap(145, [&] {
                m_window.info(QCoreApplication::translate(
                    "glim::ResultsActions", "Some values were longer than a spreadsheet cell holds "
                                            "(32,767 characters) and were cut."));
            });
        trap(150, [&] { services.spreadsheet.openWorkbook(writer.path()); });
    }
    trap(160, [&] { m_window.setMousePointer(WindowPointer::Default); });
}

// ---------------------------------------------------------------------------------------------
// Opening the files

void ResultsActions::openSelectedFile() {
    const Services& services = m_window.context().services;
    ResultsModel& results = m_window.results();
    ErrorTrap trap(services.boxes, m_window.handlerLocation(Control::OpenSelectedFile));
    if (trap.test(100, [&] { return results.rows() == 0; })) {
        m_window.info(QCoreApplication::translate("glim::ResultsActions", "No files selected in list."));
        return;
    }
    QString path;
    bool selected = false;
    trap(110, [&] {
        const int row = ChosenResultRow(*m_window.control<QTreeView>(Control::ResultsList));
        if (row < 0)
            throw RuntimeError(QCoreApplication::translate("glim::ResultsActions",
                                                           "Object variable or With block variable not set"),
                               ObjectNotSet);
        path = results.cell(row, ResultColumn::Image).toString();
        selected = true;
    });
    // Without a selection there is nothing to open; the failure was reported once.
    if (!selected)
        return;
    if (trap.test(120, [&] { return !FileExists(path); })) {
        m_window.info(QCoreApplication::translate("glim::ResultsActions",
                                                  "Can not open this file. It does not exist."));
        return;
    }
    trap(130, [&] { m_window.openOnDesktop(path); });
}

void ResultsActions::openAllFiles() {
    const Services& services = m_window.context().services;
    const ErrorLocation where = m_window.handlerLocation(Control::OpenAllFiles);
    ErrorTrap trap(services.boxes, where);
    if (trap.test(100, [&] { return m_window.results().rows() == 0; })) {
        m_window.info(
            QCoreApplication::translate("glim::ResultsActions", "No file selected in Results list."));
        return;
    }
    trap(110, [&] { m_window.setMousePointer(WindowPointer::Hourglass); });
    QStringList paths;
    trap(120, [&] { paths = DistinctPaths(m_window.shownResults()); });
    // One file a second, from a timer: the window stays responsive, and the list opened is the one
    // taken now, whatever happens to the results meanwhile. A desktop that cannot open anything
    // is said once for the press, not once for each file.
    auto* opening = new PacedOpening(
        paths, OpenAllPauseMs,
        [this, where, noLauncherSaid = false](const QString& path) mutable {
            ErrorTrap openTrap(m_window.context().services.boxes, where);
            bool opened = false;
            openTrap(130, [&] {
                if (FileExists(path)) {
                    opened = m_window.openOnDesktop(path, noLauncherSaid);
                    noLauncherSaid = noLauncherSaid || !opened;
                } else {
                    m_window.info(QCoreApplication::translate("glim::ResultsActions",
                                                              "Can not open this file. It does not exist."));
                }
            });
            return opened;
        },
        m_window.control<QTreeView>(Control::ResultsList));
    QObject::connect(opening, &PacedOpening::finished, [this, where] {
        ErrorTrap doneTrap(m_window.context().services.boxes, where);
        doneTrap(140, [&] { m_window.setMousePointer(WindowPointer::Default); });
    });
    opening->start();
}

// ---------------------------------------------------------------------------------------------
// The right-click menu

namespace {

ErrorLocation MenuLocation(const MainWindow& window, const char* procedure) {
    ErrorLocation where = window.handlerLocation(Control::ResultsList);
    where.procedure = QLatin1String(procedure);
    return where;
}

QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash > 0 ? path.left(slash) : QStringLiteral("/");
}

} // namespace

void ResultsActions::searchTheseFilesOnly() {
    ErrorTrap trap(m_window.context().services.boxes, MenuLocation(m_window, "SearchTheseFilesOnly"));
    // Emptying the input list would lose it for nothing; a search still going keeps adding rows.
    if (m_window.results().rows() == 0 || m_window.search().inProgress())
        return;
    trap(100, [&] {
        // In the order found, whatever order the list shows: the next search goes through them
        // as the last one did.
        const QStringList paths = DistinctPaths(m_window.results());
        m_window.fileList().clear();
        m_window.fileList().append(paths);
    });
}

QString ResultsActions::selectedPath(const ErrorLocation& where) {
    ErrorTrap trap(m_window.context().services.boxes, where);
    QString path;
    trap(100, [&] {
        const int row = ChosenResultRow(*m_window.control<QTreeView>(Control::ResultsList));
        if (row >= 0)
            path = m_window.results().cell(row, ResultColumn::Image).toString();
    });
    if (path.isEmpty())
        m_window.info(QCoreApplication::translate("glim::ResultsActions", "No files selected in list."));
    return path;
}

void ResultsActions::openContainingFolder() {
    const ErrorLocation where = MenuLocation(m_window, "OpenContainingFolder");
    const QString path = selectedPath(where);
    if (path.isEmpty())
        return;
    const QString folder = FolderOf(path);
    ErrorTrap trap(m_window.context().services.boxes, where);
    if (trap.test(110, [&] { return !FileExists(folder); })) {
        m_window.info(QCoreApplication::translate("glim::ResultsActions",
                                                  "Can not open this folder. It does not exist."));
        return;
    }
    trap(120, [&] { m_window.openOnDesktop(folder); });
}

void ResultsActions::copyPath() {
    const ErrorLocation where = MenuLocation(m_window, "CopyPath");
    const QString path = selectedPath(where);
    if (path.isEmpty())
        return;
    ErrorTrap trap(m_window.context().services.boxes, where);
    trap(110, [&] {
        Clipboard& clipboard = m_window.context().services.clipboard;
        ClearClipboard(clipboard);
        // The text shows a name that is not UTF-8 as the list does; the file itself goes by its bytes.
        if (!clipboard.setFiles(displayEscaped(path), {path}))
            throw RuntimeError(QCoreApplication::translate("glim::ResultsActions",
                                                           "The path could not be placed on the clipboard."),
                               GeneralFailure);
    });
}

} // namespace glim
