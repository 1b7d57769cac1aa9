// SPDX-License-Identifier: GPL-3.0-or-later
#include "SearchRun.h"

#include "CacheLookAhead.h"
#include "MatchWorker.h"
#include "common/ThreadInbox.h"
#include "platform/SteadyTime.h"
#include "search/MetadataLine.h"
#include "search/match/ValueComparison.h"
#include "search/readers/ReaderPool.h"

namespace glim {

struct SearchRun::Arrival {
    std::vector<MatchedFile> matched;
    std::shared_ptr<LookedUpSlice> slice;
    bool retired = false;
};

SearchRun::SearchRun(ReaderPool& pool, QStringList paths, Settings settings, QObject* parent)
    : QObject(parent), m_pool(pool), m_paths(std::move(paths)), m_settings(std::move(settings)),
      m_query(m_settings.query) {
    m_ticker.setInterval(m_settings.tickMs);
    connect(&m_ticker, &QTimer::timeout, this, &SearchRun::tick);
    if (!m_settings.time)
        m_settings.time = &SteadyTime::steadyClock();
    m_stopGrace = m_settings.time->alarm(this, [this] { stopGraceOver(); });
    connect(&m_pool, &ReaderPool::fileRead, this, &SearchRun::fileRead);
    m_arrivals = std::make_unique<ThreadInbox<Arrival>>([this](Arrival arrival) { take(arrival); });
}

// Whoever destroys the run has stopped listening: nothing is emitted from here. The threads are
// ended and waited for before the members they post into go.
SearchRun::~SearchRun() {
    if (m_phase == Phase::Idle)
        return;
    stopFeeding();
    m_matcher.reset();
    settle();
}

// No more files come: the timers stop, the look-up's thread is done with the cache before
// anything else touches it, and a reader still busy with a file read ahead is freed.
void SearchRun::stopFeeding() {
    m_ticker.stop();
    m_stopGrace->stop();
    m_lookAhead.reset();
    for (auto it = m_tickets.cbegin(); it != m_tickets.cend(); ++it)
        m_pool.abandon(it.key());
}

void SearchRun::start() {
    m_phase = Phase::Running;
    m_stopAsked = false;
    m_awaited = 0;
    m_summary = {};
    m_summary.files = int(m_paths.size());
    if (m_paths.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { end(false); }, Qt::QueuedConnection);
        return;
    }
    const MatchRule rule = MatchRule::compile(m_query.phrase, m_query.options);
    watchTagsOf(rule);
    // Both called on the matcher's thread; the run is alive then, as it waits for that thread
    // before it goes.
    auto deliver = [this](std::vector<MatchedFile> batch) {
        m_arrivals->post(Arrival{std::move(batch), {}, false});
    };
    auto retired = [this] { m_arrivals->post(Arrival{{}, {}, true}); };
    m_matcher = std::make_unique<MatchWorker>(rule, m_settings.allTags, m_settings.cache,
                                              m_settings.signature, deliver, retired);
    if (m_settings.cache) {
        // Called on the look-up's threads, on the same terms.
        auto delivered = [this](std::shared_ptr<LookedUpSlice> slice) {
            m_arrivals->post(Arrival{{}, std::move(slice), false});
        };
        m_lookAhead = std::make_unique<CacheLookAhead>(*m_settings.cache, m_settings.signature, m_paths,
                                                       m_settings.allTags, PrefilterFor(rule), delivered);
    }
    fillReadAhead();
    beginAwaited();
}

// What arrives after the run has ended is dropped.
void SearchRun::take(Arrival& arrival) {
    if (arrival.retired) {
        if (m_phase != Phase::Ending)
            return;
        m_matcher.reset();
        finish();
    } else if (arrival.slice) {
        if (m_phase == Phase::Running && m_lookAhead)
            takeLookedUp(*arrival.slice);
    } else if (m_phase == Phase::Running) {
        takeMatched(arrival.matched);
    }
}

void SearchRun::setQuery(const Query& query) {
    if (TrimBlanks(query.phrase).isEmpty()) {
        //: Completes "The phrase typed during the search was not used: %1." (said of the phrase).
        m_summary.unusedQuery = tr("it is blank");
        return;
    }
    MatchRule rule = MatchRule::compile(query.phrase, query.options);
    if (const std::optional<PatternError>& error = rule.error()) {
        const QString position = QString::number(error->position);
        //: Said of the search phrase. %1 says what is wrong, %2 is a position in the phrase.
        m_summary.unusedQuery =
            error->conditions
                ? tr("it is not a valid list of conditions (%1 at position %2)").arg(error->reason, position)
                : tr("it is not a valid regular expression (%1 at position %2)").arg(error->reason, position);
        return;
    }
    m_summary.unusedQuery.clear();
    if (query == m_query)
        return;
    m_query = query;
    if (m_phase != Phase::Running)
        return;
    // What the cache hands on from now on is chosen for the new rule.
    const Prefilter wanted = PrefilterFor(rule);
    if (m_lookAhead && m_lookAhead->chosen() != wanted)
        m_lookAhead->choose(wanted);
    watchTagsOf(rule);
    m_matcher->setRule(std::move(rule));
}

// Only the files searched for a query count for its tags.
void SearchRun::watchTagsOf(const MatchRule& rule) {
    m_watchedTags.clear();
    m_tagsSeen.clear();
    if (const ValueComparison* comparison = rule.comparison()) {
        for (const ValueComparison::WatchedTag& watched : comparison->watchedTags()) {
            if (!m_watchedTags.contains(watched.tag))
                m_watchedTags << watched.tag;
        }
    }
}

void SearchRun::stop() {
    if (m_phase != Phase::Running || m_stopAsked)
        return;
    m_stopAsked = true;
    m_stopGrace->startIn(m_settings.stopGraceMs);
}

void SearchRun::cancel() {
    if (m_phase == Phase::Running)
        end(true);
}

// Read ahead is bounded by the outcomes of the readers held, not by distance in the list: files
// the cache knows cost no reader, so the readers go on to the next files it did not know.
void SearchRun::fillReadAhead() {
    const int limit = std::max(1, m_pool.readerCount()) * std::max(1, m_settings.readAheadPerReader);
    while (int(m_tickets.size() + m_pooled.size()) < limit) {
        int index = 0;
        if (m_settings.cache) {
            if (m_toRead.empty())
                return;
            index = m_toRead.front();
            m_toRead.pop_front();
        } else {
            if (m_submitted >= m_paths.size())
                return;
            index = m_submitted++;
        }
        m_tickets.insert(m_pool.read(m_paths[index], m_settings.allTags), index);
    }
}

// Files go to the matcher in list order, as soon as every file before them has gone, so that a
// change of the phrase is taken from the next value on and a stop finds the current file in hand.
void SearchRun::submitReady() {
    std::vector<MatchJob> jobs;
    // Once stopped, nothing after the current file will be handed on.
    while (!(m_stopAsked && m_nextToMatch > m_awaited)) {
        const auto found = m_ready.find(m_nextToMatch);
        if (found == m_ready.end())
            break;
        Ready& ready = found->second;
        if (ready.outcome.wasRead()) {
            jobs.push_back(MatchJob{m_nextToMatch, std::move(ready.outcome.lines),
                                    std::move(ready.selectedBy), std::move(ready.identity)});
        } else {
            Finished failure;
            failure.read = false;
            failure.problem = ready.outcome.problem;
            m_finished.emplace(m_nextToMatch, std::move(failure));
        }
        m_ready.erase(found);
        ++m_nextToMatch;
    }
    if (!jobs.empty())
        m_matcher->submit(std::move(jobs));
    if (!m_continuationPending && m_finished.count(m_awaited))
        resumeAwaited();
}

void SearchRun::takeLookedUp(LookedUpSlice& slice) {
    for (size_t i = 0; i < slice.identities.size(); ++i) {
        const int index = slice.from + int(i);
        if (slice.lines[i]) {
            Ready ready;
            ready.outcome.lines = std::move(*slice.lines[i]);
            ready.identity = std::move(slice.identities[i]);
            ready.selectedBy = slice.selection;
            m_ready.emplace(index, std::move(ready));
        } else {
            if (slice.identities[i])
                m_toStore.emplace(index, std::move(*slice.identities[i]));
            m_toRead.push_back(index);
        }
    }
    if (!m_stopAsked)
        fillReadAhead();
    submitReady();
}

void SearchRun::fileRead(quint64 ticket, const ReadOutcome& outcome) {
    const auto found = m_tickets.constFind(ticket);
    if (found == m_tickets.cend())
        return;
    const int index = *found;
    m_tickets.erase(found);
    if (m_settings.cache && outcome.wasRead()) {
        if (const auto identity = m_toStore.find(index); identity != m_toStore.end())
            m_settings.cache->store(identity->second, m_settings.signature, ReportKindFor(m_settings.allTags),
                                    outcome.lines);
    }
    m_toStore.erase(index);
    if (m_phase != Phase::Running)
        return;
    Ready ready;
    ready.outcome = outcome;
    m_ready.emplace(index, std::move(ready));
    m_pooled.insert(index);
    submitReady();
}

void SearchRun::takeMatched(std::vector<MatchedFile>& batch) {
    for (MatchedFile& file : batch) {
        Finished finished;
        finished.matches = std::move(file.matches);
        finished.givenUp = file.givenUp;
        finished.complete = file.complete;
        finished.tagsSeen = std::move(file.tagsSeen);
        m_finished.emplace(file.index, std::move(finished));
    }
    if (!m_continuationPending && m_finished.count(m_awaited))
        resumeAwaited();
}

// The awaited file is now the current one: show it, then honour a stop asked meanwhile.
void SearchRun::beginAwaited() {
    const qint64 busySince = m_settings.time->nowMs();
    for (int handed = 0;; ++handed) {
        // Files that are ready at once (from the cache) could keep this loop going for a long
        // while: let the window breathe every few milliseconds.
        if (handed > 0 && m_settings.time->nowMs() - busySince >= m_settings.yieldAfterMs) {
            // Until the continuation runs, what arrives for the awaited file waits in m_finished:
            // the file has not been shown yet.
            m_continuationPending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_continuationPending = false;
                    if (m_phase == Phase::Running)
                        beginAwaited();
                },
                Qt::QueuedConnection);
            return;
        }
        const int count = int(m_paths.size());
        Q_EMIT fileStarted(m_awaited + 1, count, m_paths[m_awaited]);
        if (m_phase != Phase::Running)
            return;
        if (m_stopAsked) {
            end(true);
            return;
        }
        m_ticks = 0;
        if (!m_finished.count(m_awaited)) {
            m_ticker.start();
            return;
        }
        if (!completeAwaited())
            return;
    }
}

// The awaited file, shown and waited for, is in m_finished now.
void SearchRun::resumeAwaited() {
    m_ticker.stop();
    if (completeAwaited())
        beginAwaited();
}

// Hands on the awaited file's outcome, which is in m_finished; false when that ended the run.
bool SearchRun::completeAwaited() {
    const auto found = m_finished.find(m_awaited);
    Finished finished = std::move(found->second);
    m_finished.erase(found);
    m_pooled.erase(m_awaited);
    const QString& path = m_paths[m_awaited];
    if (m_ticks > 0) {
        m_ticks = 0;
        Q_EMIT waited(0);
    }
    ++m_summary.filesSearched;
    if (finished.read) {
        m_summary.givenUp += finished.givenUp;
        for (const QString& tag : std::as_const(finished.tagsSeen))
            m_tagsSeen.insert(tag);
        if (!finished.matches.empty()) {
            m_summary.linesFound += int(finished.matches.size());
            ++m_summary.filesWithLines;
            Q_EMIT linesMatched(path, finished.matches);
            if (m_lookAhead)
                m_lookAhead->recycle(std::move(finished.matches));
        }
    } else {
        Q_EMIT fileFailed(path, finished.problem);
    }
    if (!finished.complete) {
        m_summary.cutShort = path;
        end(true);
        return false;
    }
    ++m_awaited;
    if (m_lookAhead && m_awaited % 64 == 0)
        m_lookAhead->awaiting(m_awaited);
    if (m_phase == Phase::Running && !m_stopAsked)
        fillReadAhead();
    if (m_phase != Phase::Running)
        return false;
    if (m_awaited >= m_paths.size()) {
        end(false);
        return false;
    }
    return true;
}

// A stopped run's current file is still outstanding: a comparison in progress hands back what it
// found so far (and the run ends with it); a read is abandoned.
void SearchRun::stopGraceOver() {
    if (m_phase != Phase::Running)
        return;
    if (m_awaited < m_nextToMatch && !m_finished.count(m_awaited)) {
        m_matcher->cutShort();
        return;
    }
    end(true);
}

void SearchRun::tick() {
    Q_EMIT waited(++m_ticks);
}

void SearchRun::end(bool stopped) {
    if (m_phase != Phase::Running)
        return;
    m_phase = Phase::Ending;
    m_endedStopped = stopped;
    m_summary.stopped = stopped;
    m_summary.unmatchedTags.clear();
    for (const QString& tag : std::as_const(m_watchedTags)) {
        if (!m_tagsSeen.contains(tag))
            m_summary.unmatchedTags << tag;
    }
    stopFeeding();
    m_tickets.clear();
    m_ready.clear();
    m_finished.clear();
    m_pooled.clear();
    m_toRead.clear();
    m_toStore.clear();
    // The matcher may be inside a value that costs the engine a while: the run ends once it has
    // let go, without waiting for it here.
    if (m_matcher)
        m_matcher->retire();
    else
        finish();
}

void SearchRun::finish() {
    settle();
    Q_EMIT finished(m_endedStopped);
}

void SearchRun::settle() {
    m_phase = Phase::Idle;
    // Written and pruned on the cache's own thread: the end of a run waits for none of it.
    if (m_settings.cache)
        m_settings.cache->endRun();
}

} // namespace glim
