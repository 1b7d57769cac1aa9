#include "SearchRun.h"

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

void SearchRun::fillReadAhead() {
    const int limit = std::max(1, m_pool.readerCount()) * std::max(1, m_settings.readAheadPerReader);
    if (m_settings.cache) {
        // Cached files are ready at once, so the look-up goes ahead in batches; what must still be
        // read stays bounded by the batch.
        const int window = std::max(limit, m_settings.cacheBatch);
        while (m_submitted < m_paths.size() && m_submitted - m_awaited < window) {
            const int count = std::min({int(m_paths.size()) - m_submitted, m_settings.cacheBatch,
                                        window - (m_submitted - m_awaited)});
            lookUpBatch(m_submitted, count);
            m_submitted += count;
        }
        return;
    }
    while (m_submitted < m_paths.size() && m_submitted - m_awaited < limit) {
        const quint64 ticket = m_pool.read(m_paths[m_submitted], m_settings.allTags);
        m_tickets.insert(ticket, m_submitted);
        ++m_submitted;
    }
}

void SearchRun::lookUpBatch(int from, int count) {
    const QStringList paths = m_paths.mid(from, count);
    // Each file is identified before it is read, so that a change during the read is seen next time.
    const std::vector<std::optional<FileIdentity>> identities = IdentifyFiles(paths);
    std::vector<FileIdentity> known;
    std::vector<int> knownIndex;
    for (int i = 0; i < count; ++i) {
        if (identities[size_t(i)]) {
            known.push_back(*identities[size_t(i)]);
            // The cache keeps one report a key: the report with every tag gets a key of its own
            // (no path holds a NUL byte), so that switching between the two reads nothing again.
            if (m_settings.allTags)
                known.back().pathBytes += QByteArray("\0all tags", 9);
            knownIndex.push_back(from + i);
        }
    }
    const QString phrase = currentPhrase();
    const MatchRule::Options options = currentOptions();
    const Prefilter filter{m_matcher.ruleFor(phrase, options).literalHint(), !options.matchCase};
    const std::vector<std::optional<std::vector<MetadataLine>>> found =
        known.empty() ? std::vector<std::optional<std::vector<MetadataLine>>>()
                      : m_settings.cache->lookup(known, m_settings.signature, filter);
    std::vector<bool> hit(size_t(count), false);
    for (size_t k = 0; k < known.size(); ++k) {
        const int index = knownIndex[k];
        m_identityOf[index] = known[k];
        if (k < found.size() && found[k]) {
            ReadOutcome outcome;
            outcome.lines = *found[k];
            m_ready.emplace(index, std::move(outcome));
            m_selectedFor[index] = selectionKey(phrase, options);
            hit[size_t(index - from)] = true;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (hit[size_t(i)])
            continue;
        const quint64 ticket = m_pool.read(m_paths[from + i], m_settings.allTags);
        m_tickets.insert(ticket, from + i);
    }
}

// A hit's lines were pre-selected for the phrase of the moment of its look-up; when the user has
// changed the phrase since, the whole report is fetched again so that nothing is missed.
std::vector<MetadataLine> SearchRun::fullLinesOf(int index, const ReadOutcome& filtered) {
    const auto selected = m_selectedFor.find(index);
    if (selected == m_selectedFor.end())
        return filtered.lines;
    if (selected->second == selectionKey(currentPhrase(), currentOptions()))
        return filtered.lines;
    const auto identity = m_identityOf.find(index);
    if (identity != m_identityOf.end()) {
        auto again = m_settings.cache->lookup({identity->second}, m_settings.signature, Prefilter{{}, true});
        if (!again.empty() && again.front())
            return *again.front();
    }
    return filtered.lines;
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
        auto ready = m_ready.find(m_awaited);
        if (ready == m_ready.end()) {
            m_ticker.start();
            return;
        }
        const ReadOutcome outcome = std::move(ready->second);
        m_ready.erase(ready);
        completeAwaited(outcome);
        if (!m_running)
            return;
        if (m_awaited >= count) {
            end(false);
            return;
        }
    }
}

void SearchRun::fileRead(quint64 ticket, const ReadOutcome& outcome) {
    const auto found = m_tickets.constFind(ticket);
    if (found == m_tickets.cend())
        return;
    const int index = *found;
    m_tickets.erase(found);
    if (m_settings.cache && outcome.wasRead()) {
        const auto identity = m_identityOf.find(index);
        if (identity != m_identityOf.end())
            m_settings.cache->store(identity->second, m_settings.signature, outcome.lines);
    }
    if (!m_running)
        return;
    if (index != m_awaited || m_continuationPending) {
        m_ready.emplace(index, outcome);
        return;
    }
    m_ticker.stop();
    completeAwaited(outcome);
    if (!m_running)
        return;
    if (m_awaited >= m_paths.size()) {
        end(false);
        return;
    }
    beginAwaited();
}

void SearchRun::completeAwaited(const ReadOutcome& outcome) {
    const QString& path = m_paths[m_awaited];
    if (m_settings.bar && m_polls >= 50)
        m_settings.bar->setText(m_progressText.isEmpty() ? IdleProgressText : m_progressText);
    if (outcome.wasRead()) {
        const std::vector<MetadataLine> lines = fullLinesOf(m_awaited, outcome);
        m_identityOf.erase(m_awaited);
        m_selectedFor.erase(m_awaited);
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
        m_identityOf.erase(m_awaited);
        Q_EMIT fileFailed(path, outcome.problem);
    }
    ++m_awaited;
    if (m_running && !m_stopAsked)
        fillReadAhead();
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
    // Files read ahead are not wanted any more, and a reader still busy with one is freed.
    for (auto it = m_tickets.cbegin(); it != m_tickets.cend(); ++it)
        m_pool.abandon(it.key());
    m_tickets.clear();
    m_ready.clear();
    m_identityOf.clear();
    m_selectedFor.clear();
    if (m_settings.cache) {
        m_settings.cache->flush();
        m_settings.cache->maintain();
    }
    Q_EMIT finished(stopped);
}

} // namespace glim
