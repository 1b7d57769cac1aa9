#pragma once

#include "MatchRule.h"
#include "MetadataCache.h"
#include "ReadOutcome.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace glim {

class CacheLookAhead;
class ProgressDisplay;
class ReaderPool;
struct LookedUpSlice;

/// Compares values with the phrase. The rule is compiled again only when the phrase or the
/// options change, so a run folds the phrase once and every value once.
class PhraseMatcher {
public:
    /// True when the phrase occurs in the value; an empty value never matches.
    bool matches(const QString& value, const QString& phrase, MatchRule::Options options);
    const MatchRule& ruleFor(const QString& phrase, MatchRule::Options options);

private:
    std::optional<MatchRule> m_rule;
};

/// One search over a list of files. Files are read ahead by every reader of the pool, but handed
/// on strictly in list order; nothing here waits, everything is reported through signals.
///
/// With a cache, a thread of the run's own identifies every file and looks the whole list up
/// first; files the cache knows are ready at once, and the readers read ahead only the others.
///
/// For each file in turn it emits `fileStarted` (the window shows the file there), then looks for
/// a stop; once the file's report is in, it emits the matching lines (or the failure) and goes on.
/// While the awaited file is outstanding, a 100 ms tick counts the wait on the progress display:
/// "Please wait.. N" after 50 ticks, and the bar's creep every 150.
class SearchRun : public QObject {
    Q_OBJECT
public:
    struct Settings {
        /// Read afresh for every line, as the user may change them while the run goes on.
        std::function<QString()> phrase;
        std::function<bool()> matchCase;
        std::function<bool()> wholeWord;
        std::function<bool()> regularExpression;
        /// Where the wait is shown; may be null.
        ProgressDisplay* bar = nullptr;
        int tickMs = 100;
        /// How long a stopped run waits for its current file before abandoning it.
        int stopGraceMs = 2000;
        /// How many files may be read ahead of the awaited one, per reader.
        int readAheadPerReader = 4;
        /// What ExifTool said before about files that have not changed since; may be null.
        MetadataCache* cache = nullptr;
        /// The readers' signature (ReaderPool::signature()) the cache is keyed by.
        QByteArray signature;
        /// Every tag with its group ("[IFD0] Make"), duplicates and unknown tags included.
        bool allTags = false;
        /// How long files that are ready at once are handed on before the event loop gets a turn.
        int yieldAfterMs = 15;
    };

    SearchRun(ReaderPool& pool, QStringList paths, Settings settings, QObject* parent = nullptr);
    ~SearchRun() override;

    /// Starts the run; `finished` follows, at once for an empty list.
    void start();
    /// Ends the run after the current file; a current file still being read after the grace
    /// period is abandoned.
    void stop();
    /// Ends the run now, abandoning whatever is being read.
    void cancel();
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void fileStarted(int index, int count, const QString& path);
    void linesMatched(const QString& path, const std::vector<glim::MetadataLine>& lines);
    void fileFailed(const QString& path, const QString& problem);
    void finished(bool stopped);

private:
    // A file's outcome waiting for its turn.
    struct Ready {
        ReadOutcome outcome;
        // For a cache hit: the phrase and options its lines were pre-selected for (never empty),
        // and the file as it was looked up (to fetch its whole report again if the phrase changes).
        QString selection;
        std::optional<FileIdentity> identity;

        bool fromCache() const { return !selection.isEmpty(); }
    };

    void fileRead(quint64 ticket, const ReadOutcome& outcome);
    void takeLookedUp(LookedUpSlice& slice);
    MatchRule::Options currentOptions() const;
    QString currentPhrase() const;
    Prefilter currentPrefilter();
    void fillReadAhead();
    const std::vector<MetadataLine>& linesToMatch(const Ready& ready, std::vector<MetadataLine>& whole);
    void beginAwaited();
    void resumeAwaited();
    bool completeAwaited();
    void tick();
    void end(bool stopped);

    ReaderPool& m_pool;
    QStringList m_paths;
    Settings m_settings;
    PhraseMatcher m_matcher;

    bool m_running = false;
    bool m_stopAsked = false;
    bool m_continuationPending = false;
    int m_awaited = 0;   // index (from 0) of the file whose result goes next
    int m_submitted = 0; // without a cache: files handed to the pool so far
    QHash<quint64, int> m_tickets;
    std::map<int, Ready> m_ready;
    int m_readsReady = 0; // outcomes of the pool in m_ready
    // With a cache: the files it did not know, in list order, not yet handed to the pool, and
    // the identity of those the readers are to read, stored with what they read.
    std::deque<int> m_toRead;
    std::unordered_map<int, FileIdentity> m_toStore;
    std::unique_ptr<CacheLookAhead> m_lookAhead;

    QTimer m_ticker;
    QTimer m_stopGrace;
    int m_polls = 0;
    QString m_progressText;
    int m_progressValue = 0;
};

} // namespace glim
