#include "SearchRun.h"

#include "GroupedTag.h"
#include "ReaderPool.h"
#include "ShellAndWait.h"
#include "common/CaseFold.h"
#include "common/ProgressDisplay.h"

#include <QElapsedTimer>
#include <condition_variable>
#include <mutex>
#include <thread>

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

// The cache keeps a file's report with every tag apart from its usual one, so that switching
// between the two reads nothing again.
ReportKind KindOf(bool allTags) {
    return allTags ? ReportKind::AllTags : ReportKind::Plain;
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

// The answers of the cache for files [from, from + identities.size()).
struct SearchRun::LookedUp {
    int from = 0;
    std::vector<std::optional<FileIdentity>> identities;
    std::vector<std::optional<MetadataCache::Lines>> lines;
    QString selection;
};

// Looks the whole list up in the cache at once (one pass over its keys) while the files are
// stat'ed, then fetches what the cache holds a slice at a time, in list order, never far ahead of
// the file the run awaits, so that memory stays bounded whatever the phrase lets through. Works on
// threads of its own; the run hears of each slice through `deliver`, called on those threads.
class SearchRun::CacheLookAhead {
public:
    static constexpr int Slice = 256;
    static constexpr int Ahead = 1024;
    static constexpr int StatChunk = 1024; // a whole number of slices
    // Far enough for the stats to run on while the keys are searched, which is when they get
    // ahead; a bound all the same, for a list of millions.
    static constexpr int StatAhead = 32768;

    using Deliver = std::function<void(std::shared_ptr<LookedUp>)>;

    CacheLookAhead(MetadataCache& cache, QByteArray signature, QStringList paths, bool allTags,
                   Prefilter filter, QString selection, Deliver deliver)
        : m_cache(cache), m_signature(std::move(signature)), m_paths(std::move(paths)), m_allTags(allTags),
          m_filter(std::move(filter)), m_selection(selection), m_deliver(std::move(deliver)),
          m_chosen(std::move(selection)) {
        m_thread = std::thread([this] { run(); });
    }

    ~CacheLookAhead() {
        {
            const std::lock_guard lock(m_mutex);
            m_cancelled = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // The phrase has changed: what is fetched from now on is chosen for the new one.
    void choose(Prefilter filter, const QString& selection) {
        m_chosen = selection;
        const std::lock_guard lock(m_mutex);
        m_filter = std::move(filter);
        m_selection = selection;
    }
    // What the lines fetched from now on are chosen for; for the run's thread, without a lock.
    const QString& chosen() const { return m_chosen; }

    void awaiting(int index) {
        {
            const std::lock_guard lock(m_mutex);
            m_awaited = index;
        }
        m_wake.notify_all();
    }

private:
    void run() {
        const std::vector<QByteArray> absolute = AbsolutePathBytes(m_paths);
        const int count = int(absolute.size());
        // The files are stat'ed in list order on a thread of their own while the cache's keys are
        // searched here: neither needs the other until the first slice is fetched. They come in
        // chunks, each dropped once fetched from, so that the memory is used again.
        std::vector<std::vector<std::optional<FileIdentity>>> identified(size_t(count + StatChunk - 1) /
                                                                         StatChunk);
        std::thread stat([&] {
            for (int from = 0; from < count; from += StatChunk) {
                const int end = std::min(count, from + StatChunk);
                {
                    std::unique_lock lock(m_mutex);
                    m_wake.wait(lock, [&] { return m_cancelled || from - m_awaited < StatAhead; });
                    if (m_cancelled)
                        return;
                }
                std::vector<std::optional<FileIdentity>> chunk =
                    IdentifyAbsolute(absolute, size_t(from), size_t(end), &m_cancelled);
                {
                    const std::lock_guard lock(m_mutex);
                    identified[size_t(from / StatChunk)] = std::move(chunk);
                    m_identified = end;
                    if (m_cancelled)
                        return;
                }
                m_wake.notify_all();
            }
        });
        struct Join {
            std::thread& thread;
            ~Join() { thread.join(); }
        } joinStat{stat};

        const ReportKind kind = KindOf(m_allTags);
        const std::vector<qint64> entryOf = m_cache.find(absolute, m_signature, kind, &m_cancelled);

        for (int from = 0; from < count; from += Slice) {
            const int size = std::min(Slice, count - from);
            Prefilter filter;
            auto slice = std::make_shared<LookedUp>();
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [&] {
                    return m_cancelled || (from - m_awaited < Ahead && m_identified >= from + size);
                });
                if (m_cancelled)
                    return;
                filter = m_filter;
                slice->selection = m_selection;
            }
            slice->from = from;
            std::vector<FileIdentity> files;
            std::vector<qint64> entries;
            std::vector<int> offset;
            // The stat thread is past this chunk and no longer touches it.
            std::vector<std::optional<FileIdentity>>& chunk = identified[size_t(from / StatChunk)];
            for (int i = 0; i < size; ++i) {
                std::optional<FileIdentity>& identity = chunk[size_t(from % StatChunk + i)];
                if (identity && entryOf[size_t(from + i)] != 0) {
                    files.push_back(*identity);
                    entries.push_back(entryOf[size_t(from + i)]);
                    offset.push_back(i);
                }
                slice->identities.push_back(std::move(identity));
            }
            slice->lines.resize(size_t(size));
            if (!files.empty()) {
                std::vector<std::optional<MetadataCache::Lines>> lines =
                    m_cache.fetch(files, entries, m_signature, kind, filter);
                for (size_t k = 0; k < lines.size(); ++k)
                    slice->lines[size_t(offset[k])] = std::move(lines[k]);
            }
            if ((from + size) % StatChunk == 0 || from + size == count)
                chunk = {};
            m_deliver(std::move(slice));
        }
    }

    MetadataCache& m_cache;
    const QByteArray m_signature;
    const QStringList m_paths;
    const bool m_allTags;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Set under m_mutex (so that no wait misses it), read anywhere: a stop must not wait for a
    // pass over the cache or a thousand stats to end.
    std::atomic<bool> m_cancelled = false;
    int m_awaited = 0;
    int m_identified = 0; // files stat'ed so far, from the first
    Prefilter m_filter;
    QString m_selection;
    Deliver m_deliver;
    QString m_chosen; // the run's copy of m_selection
    std::thread m_thread;
};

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
        auto deliver = [this](std::shared_ptr<LookedUp> slice) {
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

void SearchRun::takeLookedUp(LookedUp& slice) {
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
        auto again = m_settings.cache->lookup({*ready.identity}, m_settings.signature,
                                              KindOf(m_settings.allTags), Prefilter{{}, true});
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
            m_settings.cache->store(identity->second, m_settings.signature, KindOf(m_settings.allTags),
                                    outcome.lines);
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
