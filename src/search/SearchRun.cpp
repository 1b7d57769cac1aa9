#include "SearchRun.h"

#include "CacheLookAhead.h"
#include "GroupedTag.h"
#include "ReaderPool.h"
#include "ShellAndWait.h"
#include "common/CaseFold.h"
#include "common/ProgressDisplay.h"

#include <QElapsedTimer>

namespace glim {

namespace {

bool sameOptions(MatchRule::Options a, MatchRule::Options b) {
    return a.matchCase == b.matchCase && a.wholeWord == b.wholeWord &&
           a.regularExpression == b.regularExpression;
}

// What a cached report's lines were pre-selected for.
QString selectionKey(const QString& phrase, MatchRule::Options o) {
    return QString::number(int(o.matchCase) | int(o.wholeWord) << 1 | int(o.regularExpression) << 2) + u':' +
           phrase;
}

} // namespace

const MatchRule& PhraseMatcher::ruleFor(const QString& phrase, MatchRule::Options options) {
    if (!m_rule || m_rule->phrase() != phrase || !sameOptions(m_rule->options(), options))
        m_rule = MatchRule::compile(phrase, options);
    return *m_rule;
}

bool PhraseMatcher::matches(const QString& value, const QString& phrase, MatchRule::Options options) {
    return ruleFor(phrase, options).matches(value);
}

MatchRule::Options SearchRun::currentOptions() const {
    MatchRule::Options options;
    options.matchCase = m_settings.matchCase && m_settings.matchCase();
    options.wholeWord = m_settings.wholeWord && m_settings.wholeWord();
    options.regularExpression = m_settings.regularExpression && m_settings.regularExpression();
    return options;
}

QString SearchRun::currentPhrase() const {
    return m_settings.phrase ? m_settings.phrase() : QString();
}

Prefilter SearchRun::currentPrefilter() {
    const MatchRule::Options options = currentOptions();
    return Prefilter{m_matcher.ruleFor(currentPhrase(), options).literalHint(), !options.matchCase};
}

SearchRun::SearchRun(ReaderPool& pool, QStringList paths, Settings settings, QObject* parent)
    : QObject(parent), m_pool(pool), m_paths(std::move(paths)), m_settings(std::move(settings)) {
    m_ticker.setInterval(m_settings.tickMs);
    connect(&m_ticker, &QTimer::timeout, this, &SearchRun::tick);
    m_stopGrace.setSingleShot(true);
    connect(&m_stopGrace, &QTimer::timeout, this, [this] {
        if (m_running)
            end(true);
    });
    connect(&m_pool, &ReaderPool::fileRead, this, &SearchRun::fileRead);
}

SearchRun::~SearchRun() {
    if (m_running)
        end(true);
}

void SearchRun::start() {
    m_running = true;
    m_stopAsked = false;
    m_awaited = 0;
    if (m_paths.isEmpty()) {
        QMetaObject::invokeMethod(
            this, [this] { end(false); }, Qt::QueuedConnection);
        return;
    }
    if (m_settings.cache) {
        const QString selection = selectionKey(currentPhrase(), currentOptions());
        // Called on the look-up's threads; the run is alive then, as it waits for them before it
        // goes. A slice that arrives after the run has ended is dropped.
        auto deliver = [this](std::shared_ptr<LookedUpSlice> slice) {
            QMetaObject::invokeMethod(
                this,
                [this, slice] {
                    if (m_running && m_lookAhead)
                        takeLookedUp(*slice);
                },
                Qt::QueuedConnection);
        };
        m_lookAhead =
            std::make_unique<CacheLookAhead>(*m_settings.cache, m_settings.signature, m_paths,
                                             m_settings.allTags, currentPrefilter(), selection, deliver);
    }
    fillReadAhead();
    beginAwaited();
}

void SearchRun::stop() {
    if (!m_running || m_stopAsked)
        return;
    m_stopAsked = true;
    m_stopGrace.start(m_settings.stopGraceMs);
}

void SearchRun::cancel() {
    if (m_running)
        end(true);
}

// Read ahead is bounded by the outcomes of the readers held, not by distance in the list: files
// the cache knows cost no reader, so the readers go on to the next files it did not know.
void SearchRun::fillReadAhead() {
    const int limit = std::max(1, m_pool.readerCount()) * std::max(1, m_settings.readAheadPerReader);
    while (int(m_tickets.size()) + m_readsReady < limit) {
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

void SearchRun::takeLookedUp(LookedUpSlice& slice) {
    for (size_t i = 0; i < slice.identities.size(); ++i) {
        const int index = slice.from + int(i);
        if (slice.lines[i]) {
            Ready ready;
            ready.outcome.lines = std::move(*slice.lines[i]);
            ready.identity = std::move(slice.identities[i]);
            ready.selection = slice.selection;
            m_ready.emplace(index, std::move(ready));
        } else {
            if (slice.identities[i])
                m_toStore.emplace(index, std::move(*slice.identities[i]));
            m_toRead.push_back(index);
        }
    }
    // What is fetched next is chosen for the phrase of now.
    const QString selection = selectionKey(currentPhrase(), currentOptions());
    if (selection != m_lookAhead->chosen())
        m_lookAhead->choose(currentPrefilter(), selection);
    if (!m_stopAsked)
        fillReadAhead();
    if (!m_continuationPending && m_ready.count(m_awaited))
        resumeAwaited();
}

// A hit's lines were pre-selected for the phrase of the moment of its look-up; when the user has
// changed the phrase since, the whole report is fetched again (into `whole`) so that nothing is
// missed.
const std::vector<MetadataLine>& SearchRun::linesToMatch(const Ready& ready,
                                                         std::vector<MetadataLine>& whole) {
    if (!ready.fromCache() || ready.selection == selectionKey(currentPhrase(), currentOptions()))
        return ready.outcome.lines;
    if (ready.identity) {
        auto again = m_settings.cache->lookup({*ready.identity}, m_settings.signature, Prefilter{{}, true});
        if (!again.empty() && again.front()) {
            whole = std::move(*again.front());
            return whole;
        }
    }
    return ready.outcome.lines;
}

// The awaited file is now the current one: show it, then honour a stop asked meanwhile.
void SearchRun::beginAwaited() {
    QElapsedTimer busy;
    busy.start();
    for (int handed = 0;; ++handed) {
        // Files that are ready at once (from the cache) could keep this loop going for a long
        // while: let the window breathe every few milliseconds.
        if (handed > 0 && busy.elapsed() >= m_settings.yieldAfterMs) {
            // Until the continuation runs, what arrives for the awaited file waits in m_ready:
            // the file has not been shown yet.
            m_continuationPending = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_continuationPending = false;
                    if (m_running)
                        beginAwaited();
                },
                Qt::QueuedConnection);
            return;
        }
        const int count = int(m_paths.size());
        Q_EMIT fileStarted(m_awaited + 1, count, m_paths[m_awaited]);
        if (!m_running)
            return;
        if (m_stopAsked) {
            end(true);
            return;
        }
        m_polls = 0;
        if (m_settings.bar) {
            m_progressText = m_settings.bar->text();
            m_progressValue = m_settings.bar->value();
        }
        if (!m_ready.count(m_awaited)) {
            m_ticker.start();
            return;
        }
        if (!completeAwaited())
            return;
    }
}

// The awaited file, shown and waited for, is in m_ready now.
void SearchRun::resumeAwaited() {
    m_ticker.stop();
    if (completeAwaited())
        beginAwaited();
}

void SearchRun::fileRead(quint64 ticket, const ReadOutcome& outcome) {
    const auto found = m_tickets.constFind(ticket);
    if (found == m_tickets.cend())
        return;
    const int index = *found;
    m_tickets.erase(found);
    if (m_settings.cache && outcome.wasRead()) {
        if (const auto identity = m_toStore.find(index); identity != m_toStore.end())
            m_settings.cache->store(identity->second, m_settings.signature, outcome.lines);
    }
    m_toStore.erase(index);
    if (!m_running)
        return;
    Ready ready;
    ready.outcome = outcome;
    m_ready.emplace(index, std::move(ready));
    ++m_readsReady;
    if (index == m_awaited && !m_continuationPending)
        resumeAwaited();
}

// Hands on the awaited file's outcome, which is in m_ready; false when that ended the run.
bool SearchRun::completeAwaited() {
    const auto found = m_ready.find(m_awaited);
    const Ready ready = std::move(found->second);
    m_ready.erase(found);
    const QString& path = m_paths[m_awaited];
    if (!ready.fromCache())
        --m_readsReady;
    if (m_settings.bar && m_polls >= 50)
        m_settings.bar->setText(m_progressText.isEmpty() ? IdleProgressText : m_progressText);
    if (ready.outcome.wasRead()) {
        std::vector<MetadataLine> whole;
        const std::vector<MetadataLine>& lines = linesToMatch(ready, whole);
        std::vector<MetadataLine> matches;
        for (const MetadataLine& line : lines) {
            if (m_matcher.matches(line.value, currentPhrase(), currentOptions())) {
                matches.push_back(line);
                if (m_settings.allTags)
                    matches.back().tag = ShowGroupedTag(line.tag);
            }
        }
        if (!matches.empty())
            Q_EMIT linesMatched(path, matches);
    } else {
        Q_EMIT fileFailed(path, ready.outcome.problem);
    }
    ++m_awaited;
    if (m_lookAhead && m_awaited % 64 == 0)
        m_lookAhead->awaiting(m_awaited);
    if (m_running && !m_stopAsked)
        fillReadAhead();
    if (!m_running)
        return false;
    if (m_awaited >= m_paths.size()) {
        end(false);
        return false;
    }
    return true;
}

void SearchRun::tick() {
    ++m_polls;
    if (!m_settings.bar || m_polls < 50)
        return;
    const int shown = m_polls - 50;
    m_settings.bar->setText(m_progressText + (m_progressText.isEmpty() ? QString() : QStringLiteral(", ")) +
                            QStringLiteral("Please wait.. ") + QString::number(shown));
    if (shown % 150 == 0)
        m_settings.bar->setValue(CreepValue(m_polls, m_progressValue, int(m_paths.size())));
}

void SearchRun::end(bool stopped) {
    if (!m_running)
        return;
    m_running = false;
    m_ticker.stop();
    m_stopGrace.stop();
    // The look-up's thread is done with the cache before anything else touches it.
    m_lookAhead.reset();
    // Files read ahead are not wanted any more, and a reader still busy with one is freed.
    for (auto it = m_tickets.cbegin(); it != m_tickets.cend(); ++it)
        m_pool.abandon(it.key());
    m_tickets.clear();
    m_ready.clear();
    m_readsReady = 0;
    m_toRead.clear();
    m_toStore.clear();
    if (m_settings.cache) {
        m_settings.cache->flush();
        m_settings.cache->maintain();
    }
    Q_EMIT finished(stopped);
}

} // namespace glim
