// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Query.h"
#include "search/cache/MetadataCache.h"
#include "search/readers/ReadOutcome.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace glim {

class CacheLookAhead;
template <typename T> class ThreadInbox;
class MatchWorker;
class ReaderPool;
class SteadyAlarm;
class SteadyTime;
struct LookedUpSlice;
struct MatchedFile;

/// One search over a list of files. Files are read ahead by every reader of the pool and compared
/// with the phrase on a thread of the run's own, but handed on strictly in list order; nothing
/// here waits, everything is reported through signals.
///
/// With a cache, a thread of the run's own identifies every file and looks the whole list up
/// first; files the cache knows are ready at once, and the readers read ahead only the others.
///
/// For each file in turn it emits `fileStarted` (the window shows the file there), then looks for
/// a stop; once the file's report is in and compared, it emits the matching lines (or the failure)
/// and goes on. While the awaited file is outstanding, a 100 ms tick counts the wait, and `waited`
/// tells each count; how a wait is shown is the listener's business.
class SearchRun : public QObject {
    Q_OBJECT
public:
    struct Settings {
        /// What the run starts with; setQuery() changes it as the run goes.
        Query query;
        int tickMs = 100;
        /// How long a stopped run waits for its current file, read or compared, before it ends:
        /// a read is abandoned, a comparison cut short.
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
        /// What the stop grace and those turns are measured on; null: the steady clock.
        SteadyTime* time = nullptr;
    };

    /// What the "Done." of a run has to say beyond its files.
    struct Summary {
        /// Values the pattern was too complex for: neither found nor missed.
        int givenUp = 0;
        /// Why the query given last by setQuery() was never used; empty when it was.
        QString unusedQuery;
        /// The file whose comparison a stop cut short (its matches so far were handed on).
        QString cutShort;
        /// The files of the list (duplicates included), and how many of them were searched: read
        /// or found unreadable, a file cut short included.
        int files = 0;
        int filesSearched = 0;
        /// The lines found, and in how many files.
        int linesFound = 0;
        int filesWithLines = 0;
        /// Whether a stop ended the run before its last file.
        bool stopped = false;
        /// The tags of the `has`, `no` and `not` conditions of the query last used that no line
        /// of a searched file had: most likely misspelt. Known once the run has finished.
        QStringList unmatchedTags;
    };

    SearchRun(ReaderPool& pool, QStringList paths, Settings settings, QObject* parent = nullptr);
    /// Ends a run still going at once, abandoning its reads and waiting for its threads; emits
    /// nothing, `finished` included.
    ~SearchRun() override;

    /// Starts the run; `finished` follows, soon after for an empty list.
    void start();
    /// Takes another phrase or options, from the next value compared on; one that cannot be
    /// searched for (blank, or a pattern that does not compile) is not taken, and the run goes on
    /// with the last one that could.
    void setQuery(const Query& query);
    /// Ends the run after the current file; a current file still being read or compared after
    /// the grace period is given up.
    void stop();
    /// Ends the run now, abandoning whatever is being read or compared.
    void cancel();
    /// From start() until `finished`.
    bool isRunning() const { return m_phase != Phase::Idle; }
    /// So far while the run goes on; complete once it has finished.
    const Summary& summary() const { return m_summary; }

Q_SIGNALS:
    void fileStarted(int index, int count, const QString& path);
    void linesMatched(const QString& path, const std::vector<glim::MetadataLine>& lines);
    void fileFailed(const QString& path, const QString& problem);
    void finished(bool stopped);
    /// The current file has been waited for `ticks` ticks so far; 0 once its outcome is in after
    /// a wait, just before it is handed on.
    void waited(int ticks);

private:
    enum class Phase { Idle, Running, Ending };
    // A file's outcome waiting to be compared.
    struct Ready {
        ReadOutcome outcome;
        // For a cache hit: what its lines were pre-selected by, and the file as it was looked up.
        std::optional<Prefilter> selectedBy;
        std::optional<FileIdentity> identity;
    };
    // A file's outcome, compared, waiting for its turn.
    struct Finished {
        bool read = true;
        QString problem;
        std::vector<MetadataLine> matches;
        int givenUp = 0;
        bool complete = true;
        QStringList tagsSeen;
    };

    /// What the matcher and the cache's look-up threads hand back, one kind at a time.
    struct Arrival;
    void take(Arrival& arrival);
    void fileRead(quint64 ticket, const ReadOutcome& outcome);
    void takeLookedUp(LookedUpSlice& slice);
    void takeMatched(std::vector<MatchedFile>& batch);
    void fillReadAhead();
    void submitReady();
    void beginAwaited();
    void resumeAwaited();
    bool completeAwaited();
    void stopGraceOver();
    void tick();
    void end(bool stopped);
    void finish();
    void stopFeeding();
    void settle();
    void watchTagsOf(const MatchRule& rule);

    ReaderPool& m_pool;
    QStringList m_paths;
    Settings m_settings;
    Query m_query; // the last one that could be searched for
    // The tags of its conditions that a misspelling would make hold or fail silently, and those
    // of them that searched files had.
    QStringList m_watchedTags;
    QSet<QString> m_tagsSeen;
    Summary m_summary;

    Phase m_phase = Phase::Idle;
    bool m_stopAsked = false;
    bool m_endedStopped = false;
    bool m_continuationPending = false;
    int m_awaited = 0;     // index (from 0) of the file whose result goes next
    int m_submitted = 0;   // without a cache: files handed to the pool so far
    int m_nextToMatch = 0; // files before it have gone to the matcher
    QHash<quint64, int> m_tickets;
    std::map<int, Ready> m_ready;
    std::map<int, Finished> m_finished;
    // Files read by the pool whose outcome has not been handed on yet: they bound the read-ahead.
    std::unordered_set<int> m_pooled;
    // With a cache: the files it did not know, in list order, not yet handed to the pool, and
    // the identity of those the readers are to read, stored with what they read.
    std::deque<int> m_toRead;
    std::unordered_map<int, FileIdentity> m_toStore;
    // Before the threads that post into it, so that it outlives them.
    std::unique_ptr<ThreadInbox<Arrival>> m_arrivals;
    std::unique_ptr<CacheLookAhead> m_lookAhead;
    std::unique_ptr<MatchWorker> m_matcher;

    QTimer m_ticker;
    std::unique_ptr<SteadyAlarm> m_stopGrace;
    int m_ticks = 0;
};

} // namespace glim
