// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

class QMenu;

namespace glim {

class MainWindow;
class WorkbookWriter;
struct ErrorLocation;

/// The results list's handlers: narrowing it, taking it out as text, clipboard or spreadsheet,
/// and opening the files it names; and its right-click menu.
class ResultsActions {
public:
    /// Gives the results list its right-click menu.
    explicit ResultsActions(MainWindow& window);

    void clearResults();
    void removeResultsContaining();
    void removeResultsNotContaining();

    void saveResultsAsText();
    void copyResultsToClipboard();
    /// Goes on once the desktop has said whether a spreadsheet application is there.
    void saveResultsAsSpreadsheet();

    void openSelectedFile();
    void openAllFiles();

    /// The input list becomes the files of the results, each once, in the order first found, so
    /// that the next search looks only there.
    void searchTheseFilesOnly();
    void openContainingFolder();
    void copyPath();

private:
    /// The path of the selected result; empty, and said, without a selection.
    QString selectedPath(const ErrorLocation& where);

    void removeResults(bool containing);
    /// The copy's end, once the text is built; none for an empty list.
    void clipboardTextBuilt(const std::optional<QString>& text);
    /// The spreadsheet export once the check for the application has answered.
    void spreadsheetChecked(bool installed);
    /// The spreadsheet export's end, once its workbook is written (or could not be).
    void workbookWritten(const WorkbookWriter& writer);

    MainWindow& m_window;
    QMenu* m_menu = nullptr;
    /// A spreadsheet export waits for the check for the application; a press meanwhile adds none.
    bool m_spreadsheetCheckOut = false;
};

} // namespace glim
