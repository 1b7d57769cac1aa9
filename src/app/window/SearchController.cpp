// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchController.h"

#include "MainWindow.h"
#include "TagCompletion.h"
#include "common/ErrorTrap.h"
#include "common/FileHelpers.h"
#include "common/NativeText.h"
#include "common/ProgressDisplay.h"
#include "filelist/FileListModel.h"
#include "platform/MessageBoxes.h"
#include "results/ResultsModel.h"
#include "search/MetadataLine.h"
#include "search/SearchRun.h"
#include "search/match/MatchRule.h"
#include "search/readers/MetadataDump.h"
#include "search/readers/ReaderPool.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace glim {

SearchController::SearchController(MainWindow& window) : m_window(window) {}

SearchController::~SearchController() {
    // A run ended now tells nobody; it is let go before anything it reports to.
    if (m_run)
        m_run->disconnect(this);
}

void SearchController::startOrStop() {
    const WindowContext& ctx = m_window.context();
    ErrorTrap trap(ctx.services.boxes, m_window.handlerLocation(Control::StartFinding));
    auto* button = m_window.control<QPushButton>(Control::StartFinding);

    // The run says whether this press stops it: the caption is only what the button shows.
    if (trap.test(100, [&] { return !m_stopped; })) {
        trap(110, [&] { button->setText(m_savedCaption); });
        //: The input list's header while a stopped search finishes its file
        trap(120, [&] { m_window.fileList().setHeaderText(tr("File(s)")); });
        trap(130, [&] {
            m_stopped = true;
            if (m_run)
                m_run->stop();
        });
        return;
    }
    // A stopped run may still be finishing its current file, or the readers are still starting
    // for this press: one search at a time.
    if (m_inProgress)
        return;

    if (trap.test(140, [&] { return m_window.fileList().count() == 0; })) {
        trap(150, [&] { m_window.info(tr("No folders added.")); });
        m_stopped = true;
        return;
    }
    if (trap.test(160, [&] {
            return TrimBlanks(m_window.control<QLineEdit>(Control::Phrase)->text()).isEmpty();
        })) {
        trap(170, [&] { m_window.info(tr("Input search for what phrase")); });
        return;
    }
    // A pattern that cannot be searched for is said now, while the old results are still there.
    std::optional<PatternError> patternError;
    trap(175, [&] {
        const Query query = currentQuery();
        patternError = MatchRule::compile(query.phrase, query.options).error();
    });
    if (patternError) {
        trap(177, [&] { m_window.info(PatternErrorMessage(*patternError)); });
        return;
    }
    trap(180, [&] { m_window.setMousePointer(WindowPointer::Hourglass); });

    // Without a working ExifTool every file would come back empty and the run would end in
    // "Done." as if nothing matched; say so instead, before the old results are thrown away.
    // The readers usually started with the window; when they are still starting, or could not
    // start before, the search goes on once they have (the window stays responsive meanwhile).
    m_inProgress = true;
    ReaderPool& readers = ctx.readers;
    if (readers.state() == ReaderPool::State::Ready) {
        beginSearch(true);
        return;
    }
    connect(&readers, &ReaderPool::started, this, &SearchController::beginSearch, Qt::SingleShotConnection);
    if (readers.state() != ReaderPool::State::Starting)
        readers.start();
}

void SearchController::beginSearch(bool toolReady) {
    const WindowContext& ctx = m_window.context();
    const ErrorLocation where = m_window.handlerLocation(Control::StartFinding);
    ErrorTrap trap(ctx.services.boxes, where);
    if (!toolReady) {
        m_inProgress = false;
        ctx.services.boxes.message(ctx.readers.startGaveNoAnswer()
                                       ? ExifToolSilentText(ctx.readers.startLimitMs())
                                       : ExifToolMissingText(),
                                   m_window.applicationTitle());
        m_window.setMousePointer(WindowPointer::Default);
        return;
    }

    auto* button = m_window.control<QPushButton>(Control::StartFinding);
    trap(200, [&] { m_window.results().clear(); });
    trap(210, [&] {
        m_savedCaption = button->text();
        //: The search button's caption while a search runs
        button->setText(tr("Stop"));
    });
    trap(220, [&] { m_stopped = false; });

    QStringList paths;
    trap(230, [&] { paths = m_window.fileList().rows(); });
    m_unreadFiles.clear();

    SearchRun::Settings settings;
    settings.query = currentQuery();
    // The tags asked for decide what each file's report is: fixed for the whole run.
    settings.allTags = ticked(Control::AllTags);
    settings.cache = ctx.cache;
    settings.signature = ctx.readers.signature(settings.allTags);
    m_run = std::make_unique<SearchRun>(ctx.readers, paths, settings);
    m_wait = std::make_unique<WaitDisplay>(m_window.progress());
    followRun(where);
    m_run->start();
}

// What the run says reaches the window; what the user changes meanwhile reaches the run.
void SearchController::followRun(const ErrorLocation& where) {
    // The user may change the phrase or a box while the run goes on: it takes them from the next
    // value on (or says at the end why it could not).
    SearchRun* run = m_run.get();
    auto changed = [this, run] { run->setQuery(currentQuery()); };
    connect(m_window.control<QLineEdit>(Control::Phrase), &QLineEdit::textChanged, run, changed);
    for (Control box :
         {Control::MatchCase, Control::WholeWord, Control::RegularExpression, Control::CompareValues})
        connect(m_window.control<QCheckBox>(box), &QCheckBox::stateChanged, run, changed);
    connect(m_run.get(), &SearchRun::fileStarted, this, [this, where](int i, int count, const QString& path) {
        ErrorTrap fileTrap(m_window.context().services.boxes, where);
        ProgressDisplay& bar = m_window.progress();
        fileTrap(240, [&] { bar.setValue(i * 100 / count); });
        fileTrap(250, [&] { bar.setText(tr("Processing: %1").arg(FileNameFromPath(path))); });
        m_fileShown = i;
        m_wait->fileShown(count);
        fileTrap(255, [&] { showWhereTheRunStands(); });
        // Setting the pointer again walks every control: a search from the cache shows thousands
        // of files a second.
        fileTrap(260, [&] {
            if (m_window.mousePointer() != WindowPointer::Hourglass)
                m_window.setMousePointer(WindowPointer::Hourglass);
        });
    });
    connect(m_run.get(), &SearchRun::linesMatched, this,
            [this, where](const QString& path, const std::vector<MetadataLine>& matches) {
                ErrorTrap matchTrap(m_window.context().services.boxes, where);
                matchTrap(320, [&] {
                    std::vector<std::pair<QString, QString>> rows;
                    rows.reserve(matches.size());
                    for (const MetadataLine& line : matches)
                        rows.emplace_back(line.tag, line.value);
                    m_window.results().append(path, rows);
                });
                matchTrap(330, [&] { showWhereTheRunStands(); });
            });
    connect(m_run.get(), &SearchRun::waited, this, [this](int ticks) { m_wait->waited(ticks); });
    connect(m_run.get(), &SearchRun::fileFailed, this,
            [this](const QString& path, const QString&) { m_unreadFiles << path; });
    connect(m_run.get(), &SearchRun::finished, this, &SearchController::endSearch);
}

void SearchController::endSearch() {
    ErrorTrap trap(m_window.context().services.boxes, m_window.handlerLocation(Control::StartFinding));
    m_inProgress = false;
    SearchRun::Summary summary;
    // The run is still inside its own signal: let it go once that has returned.
    if (m_run) {
        summary = m_run->summary();
        m_run.release()->deleteLater();
    }
    trap(400, [&] { m_window.control<QPushButton>(Control::StartFinding)->setText(m_savedCaption); });
    trap(410, [&] { m_stopped = true; });
    trap(420, [&] { m_window.fileList().setHeaderText(tr("Image(s)")); });
    trap(430, [&] { m_window.setMousePointer(WindowPointer::Default); });
    trap(440, [&] {
        m_window.progress().setValue(0);
        m_window.progress().setText(IdleProgressText());
        m_window.control<QWidget>(Control::Progress)->setToolTip(QString());
    });
    // The run has filled the cache: the phrase box may offer the tags of more files now.
    trap(445, [&] { m_window.tagCompletion().refresh(); });
    trap(450, [&] { m_window.info(DoneText(m_unreadFiles, summary, tickedOptions())); });
}

void SearchController::showWhereTheRunStands() {
    if (m_run)
        m_window.control<QWidget>(Control::Progress)
            ->setToolTip(ProgressToolTip(m_fileShown, m_run->summary().files, m_run->summary().linesFound));
}

bool SearchController::ticked(Control box) const {
    // Only a tick counts: a box shown grey from the settings is off.
    return m_window.control<QCheckBox>(box)->checkState() == Qt::Checked;
}

QStringList SearchController::tickedOptions() const {
    QStringList captions;
    for (Control box : {Control::MatchCase, Control::WholeWord, Control::RegularExpression, Control::AllTags,
                        Control::CompareValues}) {
        if (ticked(box))
            captions << CaptionOf(RowOf(box));
    }
    return captions;
}

Query SearchController::currentQuery() const {
    return {m_window.control<QLineEdit>(Control::Phrase)->text(),
            {ticked(Control::MatchCase), ticked(Control::WholeWord), ticked(Control::RegularExpression),
             ticked(Control::CompareValues)}};
}

namespace {

QString LinesCounted(int count) {
    //: A count of metadata lines inside a longer sentence: "37 lines"
    return QCoreApplication::translate("glim::SearchController", "%Ln line(s)", nullptr, count);
}

} // namespace

QString RunCountText(const SearchRun::Summary& summary) {
    if (summary.stopped)
        //: %L1 files of all were searched; %2 is a count of lines ("3 lines")
        return QCoreApplication::translate("glim::SearchController",
                                           "Stopped after %L1 of %Ln file(s); %2 found.", nullptr,
                                           summary.files)
            .arg(summary.filesSearched)
            .arg(LinesCounted(summary.linesFound));
    //: %1 is a count of lines ("7 lines"); they were found in %L2 of all files
    return QCoreApplication::translate("glim::SearchController", "%1 found in %L2 of %Ln file(s).", nullptr,
                                       summary.files)
        .arg(LinesCounted(summary.linesFound))
        .arg(summary.filesWithLines);
}

QString ProgressToolTip(int file, int files, int linesFound) {
    return QCoreApplication::translate("glim::SearchController", "File %L1 of %L2; %Ln line(s) found so far",
                                       nullptr, linesFound)
        .arg(file)
        .arg(files);
}

QString DoneText(const QStringList& unreadFiles, const SearchRun::Summary& summary,
                 const QStringList& tickedOptions) {
    QString text = QCoreApplication::translate("glim::SearchController", "Done.") + QStringLiteral("\n\n") +
                   RunCountText(summary);
    // The boxes are remembered from earlier searches: when nothing is found, a box ticked long
    // ago is the likeliest reason.
    if (summary.linesFound == 0 && !tickedOptions.isEmpty())
        //: %1 lists the captions of the ticked option boxes: "Match case, Regex"
        text += u'\n' + QCoreApplication::translate("glim::SearchController", "Searched with: %1.")
                            .arg(tickedOptions.join(QStringLiteral(", ")));
    if (summary.givenUp > 0)
        text += QStringLiteral("\n\n") + PatternGaveUpMessage(summary.givenUp);
    for (qsizetype i = 0; i < summary.unmatchedTags.size(); ++i)
        text += (i == 0 ? QStringLiteral("\n\n") : QStringLiteral("\n")) +
                UnmatchedTagMessage(summary.unmatchedTags[i]);
    if (!summary.unusedQuery.isEmpty())
        text += QStringLiteral("\n\n") +
                QCoreApplication::translate("glim::SearchController",
                                            "The phrase typed during the search was not used: %1.")
                    .arg(summary.unusedQuery);
    if (!unreadFiles.isEmpty()) {
        // English keeps its "(s)" here, as it always read; other languages may count properly.
        text += QStringLiteral("\n\n") + QCoreApplication::translate("glim::SearchController",
                                                                     "%n file(s) could not be read:", nullptr,
                                                                     int(unreadFiles.size()));
        for (const QString& path : unreadFiles.mid(0, 10))
            text += u'\n' + displayEscaped(path);
    }
    if (!summary.cutShort.isEmpty())
        text +=
            QStringLiteral("\n\n") +
            QCoreApplication::translate("glim::SearchController",
                                        "The search was stopped before this file was completely searched:") +
            u'\n' + displayEscaped(summary.cutShort);
    return text;
}

} // namespace glim
