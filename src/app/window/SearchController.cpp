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

    if (trap.test(100, [&] { return button->text() == QStringLiteral("Stop"); })) {
        trap(110, [&] { button->setText(m_savedCaption); });
        trap(120, [&] { m_window.fileList().setHeaderText(QStringLiteral("File(s)")); });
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
        trap(150, [&] { m_window.info(QStringLiteral("No folders added.")); });
        m_stopped = true;
        return;
    }
    if (trap.test(160, [&] {
            return TrimBlanks(m_window.control<QLineEdit>(Control::Phrase)->text()).isEmpty();
        })) {
        trap(170, [&] { m_window.info(QStringLiteral("Input search for what phrase")); });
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
        button->setText(QStringLiteral("Stop"));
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
        fileTrap(250, [&] { bar.setText(QStringLiteral("Processing: ") + FileNameFromPath(path)); });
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
    trap(420, [&] { m_window.fileList().setHeaderText(QStringLiteral("Image(s)")); });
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
            captions << QString::fromUtf8(RowOf(box).caption);
    }
    return captions;
}

Query SearchController::currentQuery() const {
    return {m_window.control<QLineEdit>(Control::Phrase)->text(),
            {ticked(Control::MatchCase), ticked(Control::WholeWord), ticked(Control::RegularExpression),
             ticked(Control::CompareValues)}};
}

namespace {

// "1 line", "2 lines": the count in the locale's digit grouping with its noun.
QString Counted(int count, const char* one, const char* many) {
    return QStringLiteral("%L1 ").arg(count) + QLatin1String(count == 1 ? one : many);
}

} // namespace

QString RunCountText(const SearchRun::Summary& summary) {
    const QString files = summary.files == 1 ? QStringLiteral("file") : QStringLiteral("files");
    if (summary.stopped)
        return QStringLiteral("Stopped after %L1 of %L2 %3; %4 found.")
            .arg(summary.filesSearched)
            .arg(summary.files)
            .arg(files, Counted(summary.linesFound, "line", "lines"));
    return QStringLiteral("%1 found in %L2 of %L3 %4.")
        .arg(Counted(summary.linesFound, "line", "lines"))
        .arg(summary.filesWithLines)
        .arg(summary.files)
        .arg(files);
}

QString ProgressToolTip(int file, int files, int linesFound) {
    return QStringLiteral("File %L1 of %L2; %3 found so far")
        .arg(file)
        .arg(files)
        .arg(Counted(linesFound, "line", "lines"));
}

QString DoneText(const QStringList& unreadFiles, const SearchRun::Summary& summary,
                 const QStringList& tickedOptions) {
    QString text = QStringLiteral("Done.\n\n") + RunCountText(summary);
    // The boxes are remembered from earlier searches: when nothing is found, a box ticked long
    // ago is the likeliest reason.
    if (summary.linesFound == 0 && !tickedOptions.isEmpty())
        text += QStringLiteral("\nSearched with: %1.").arg(tickedOptions.join(QStringLiteral(", ")));
    if (summary.givenUp > 0)
        text += QStringLiteral("\n\n") + PatternGaveUpMessage(summary.givenUp);
    for (qsizetype i = 0; i < summary.unmatchedTags.size(); ++i)
        text += (i == 0 ? QStringLiteral("\n\n") : QStringLiteral("\n")) +
                UnmatchedTagMessage(summary.unmatchedTags[i]);
    if (!summary.unusedQuery.isEmpty())
        text += QStringLiteral("\n\nThe phrase typed during the search was not used: %1.")
                    .arg(summary.unusedQuery);
    if (!unreadFiles.isEmpty()) {
        text += QStringLiteral("\n\n%1 file(s) could not be read:").arg(unreadFiles.size());
        for (const QString& path : unreadFiles.mid(0, 10))
            text += u'\n' + displayEscaped(path);
    }
    if (!summary.cutShort.isEmpty())
        text += QStringLiteral("\n\nThe search was stopped before this file was completely searched:\n") +
                displayEscaped(summary.cutShort);
    return text;
}

} // namespace glim
