#pragma once

#include <QString>

namespace glim {

class MainWindow;

/// The results list's handlers: narrowing it, taking it out as text, clipboard or spreadsheet,
/// and opening the files it names.
class ResultsActions {
public:
    explicit ResultsActions(MainWindow& window) : m_window(window) {}

    void clearResults();
    void removeResultsContaining();
    void removeResultsNotContaining();

    void saveResultsAsText();
    void copyResultsToClipboard();
    void saveResultsAsSpreadsheet();
    /// Whether a spreadsheet application can open the export; says so when it cannot.
    bool isSpreadsheetInstalled();

    void openSelectedFile();
    void openAllFiles();

private:
    void removeResults(bool containing);

    MainWindow& m_window;
};

} // namespace glim
