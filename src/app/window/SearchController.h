// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ControlTable.h"
#include "WaitDisplay.h"
#include "search/Query.h"
#include "search/SearchRun.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace glim {

struct ErrorLocation;

class MainWindow;

/// The box at the end of a search: "Done.", what the run counted (and, when it found nothing, the
/// captions of the option boxes that were ticked: "Searched with: Match case, Regex."), the values
/// the pattern was too complex for, a phrase typed during the search that was never used, the
/// files that could not be read (ten at most) and the file a stop cut short.
QString DoneText(const QStringList& unreadFiles, const SearchRun::Summary& summary,
                 const QStringList& tickedOptions = {});

/// "7 lines found in 6 of 10 files.", or after a stop "Stopped after 4 of 10 files; 3 lines
/// found.", in the locale's digit grouping.
QString RunCountText(const SearchRun::Summary& summary);

/// Where a run stands, for the progress bar's tooltip: "File 12 of 2,010; 37 lines found so far".
QString ProgressToolTip(int file, int files, int linesFound);

/// "Start Finding" and "Stop": runs one search at a time over the input list and fills the
/// results as the run reports.
class SearchController : public QObject {
    Q_OBJECT
public:
    explicit SearchController(MainWindow& window);
    ~SearchController() override;

    /// "Start Finding" starts a search; while one runs the button reads "Stop" and ends it.
    void startOrStop();

    /// True unless a search runs and was not asked to stop.
    bool stopped() const { return m_stopped; }
    /// From the press that starts a search until its "Done.".
    bool inProgress() const { return m_inProgress; }

private:
    void beginSearch(bool toolReady);
    void followRun(const ErrorLocation& where);
    void endSearch();
    void showWhereTheRunStands();
    bool ticked(Control box) const;
    /// The phrase and the boxes as they stand.
    Query currentQuery() const;
    /// The captions of the option boxes ticked now, in the window's order.
    QStringList tickedOptions() const;

    MainWindow& m_window;
    QStringList m_unreadFiles;
    // The file the progress bar shows (counted from 1).
    int m_fileShown = 0;
    bool m_stopped = true;
    QString m_savedCaption;
    bool m_inProgress = false;
    // How the current run's long waits show; made with the run.
    std::unique_ptr<WaitDisplay> m_wait;
    // Last, so that it goes first: what the run reports reaches the members above.
    std::unique_ptr<SearchRun> m_run;
};

} // namespace glim
