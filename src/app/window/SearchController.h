#pragma once

#include "ControlTable.h"
#include "search/Query.h"
#include "search/SearchRun.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace glim {

class MainWindow;

/// The box at the end of a search: "Done.", the files that could not be read (ten at most), the
/// file a stop cut short, the values the pattern was too complex for, and a phrase typed during
/// the search that was never used.
QString DoneText(const QStringList& unreadFiles, const SearchRun::Summary& summary = {});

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
    void endSearch();
    bool ticked(Control box) const;
    /// The phrase and the boxes as they stand.
    Query currentQuery() const;

    MainWindow& m_window;
    std::unique_ptr<SearchRun> m_run;
    QStringList m_unreadFiles;
    bool m_stopped = true;
    QString m_savedCaption;
    bool m_inProgress = false;
};

} // namespace glim
