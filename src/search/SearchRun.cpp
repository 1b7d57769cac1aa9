#include "SearchRun.h"

#include "ReaderPool.h"
#include "ShellAndWait.h"
#include "common/CaseFold.h"
#include "common/ProgressDisplay.h"

namespace glim {

bool PhraseMatcher::matches(const QString& value, const QString& phrase, bool matchCase) {
    if (value.isEmpty())
        return false;
    if (matchCase)
        return value.contains(phrase, Qt::CaseSensitive);
    if (!m_hasPhrase || phrase != m_phrase) {
        m_phrase = phrase;
        m_folded = FoldCase(phrase);
        m_hasPhrase = true;
    }
    return ContainsFolded(value, m_folded);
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
    while (m_submitted < m_paths.size() && m_submitted - m_awaited < limit) {
        const quint64 ticket = m_pool.read(m_paths[m_submitted]);
        m_tickets.insert(ticket, m_submitted);
        m_ticketOf[m_submitted] = ticket;
        ++m_submitted;
    }
}

// The awaited file is now the current one: show it, then honour a stop asked meanwhile.
void SearchRun::beginAwaited() {
    for (;;) {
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
    m_ticketOf.erase(index);
    if (!m_running)
        return;
    if (index != m_awaited) {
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
        std::vector<MetadataLine> matches;
        for (const MetadataLine& line : outcome.lines) {
            const QString phrase = m_settings.phrase ? m_settings.phrase() : QString();
            const bool matchCase = m_settings.matchCase && m_settings.matchCase();
            if (m_matcher.matches(line.value, phrase, matchCase))
                matches.push_back(line);
        }
        if (!matches.empty())
            Q_EMIT linesMatched(path, matches);
    } else {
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
    for (const auto& [index, ticket] : m_ticketOf)
        m_pool.abandon(ticket);
    m_ticketOf.clear();
    m_tickets.clear();
    m_ready.clear();
    Q_EMIT finished(stopped);
}

} // namespace glim
