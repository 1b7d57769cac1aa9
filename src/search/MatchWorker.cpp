// SPDX-License-Identifier: GPL-3.0-or-later
#include "MatchWorker.h"

#include "search/match/GroupedTag.h"
#include "search/match/ValueComparison.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace glim {

namespace {

// How long matched files may wait before they are handed back during a long stream of jobs.
constexpr std::chrono::milliseconds DeliveryInterval{10};

bool Covers(const Prefilter& selection, const Prefilter& wanted) {
    if (selection.valuesOnly)
        return wanted.valuesOnly && selection.tags == wanted.tags &&
               (selection.wordsToo || !wanted.wordsToo) &&
               (!selection.judge || selection.judge == wanted.judge);
    return selection.text.isEmpty() ||
           (selection.ignoreCase == wanted.ignoreCase && selection.text == wanted.text);
}

// Where to go on in a whole report once `done` lines of a pre-selection of it have been
// compared: the pre-selection keeps the report's order, so its lines are found one after another.
size_t PositionAfter(const std::vector<MetadataLine>& whole, const std::vector<MetadataLine>& selected,
                     size_t done) {
    size_t at = 0;
    for (size_t i = 0; i < done; ++i) {
        while (at < whole.size() &&
               !(whole[at].tag == selected[i].tag && whole[at].value == selected[i].value))
            ++at;
        if (at < whole.size())
            ++at;
    }
    return at;
}

} // namespace

// A comparison judges the whole file: the lines it took wait until every condition has held, and
// are then moved out of the report, which is not needed any more. A comparison without a tag may
// take most of a file's lines.
struct MatchWorker::ComparisonTake {
    struct Taken {
        size_t at;
        QString shownTag; // with grouped tags only
    };
    const ValueComparison* comparison = nullptr;
    std::vector<char> held;
    std::vector<char> seen;
    std::vector<Taken> taken;

    void restart(const ValueComparison* now) {
        comparison = now;
        held.assign(comparison ? comparison->leafCount() : 0, 0);
        seen.assign(held.size(), 0);
        taken.clear();
    }

    void test(const MetadataLine& line, size_t at, const MetadataValue& value, bool groupedTags) {
        // Showing the group costs a string of its own, only made when wanted.
        QString grouped;
        if (groupedTags && comparison->looksAtTags())
            grouped = ShowGroupedTag(line.tag);
        const QStringView shown = groupedTags && comparison->looksAtTags() ? grouped : line.tag;
        if (comparison->test(shown, line.value, value, held, seen)) {
            if (groupedTags && grouped.isNull())
                grouped = ShowGroupedTag(line.tag);
            taken.push_back({at, std::move(grouped)});
        }
    }

    // A line the cache kept for a comparison of one condition satisfies it.
    void keep(const MetadataLine& line, size_t at, bool groupedTags) {
        held[0] = 1;
        taken.push_back({at, groupedTags ? ShowGroupedTag(line.tag) : QString()});
    }

    bool allHeld() const { return comparison && comparison->holds(held); }

    // The watched tags seen in this file that no file before it had under the same rule: once
    // is enough to tell, and most files have the tags they are asked about.
    QStringList tagsSeenFirst(std::vector<char>& reported) const {
        QStringList tags;
        if (!comparison)
            return tags;
        reported.resize(held.size(), 0);
        for (const ValueComparison::WatchedTag& watched : comparison->watchedTags()) {
            if (seen[watched.leaf] && !reported[watched.leaf]) {
                reported[watched.leaf] = 1;
                tags << watched.tag;
            }
        }
        return tags;
    }

    // The lines taken are gathered at the front of the report, which then becomes the matches: no
    // second vector is made for what is most of the file. What holds by absence follows them.
    void handOver(std::vector<MetadataLine>& lines, bool groupedTags, std::vector<MetadataLine>& matches) {
        size_t kept = 0;
        for (Taken& t : taken) {
            MetadataLine& line = lines[kept++];
            if (&line != &lines[t.at])
                line = std::move(lines[t.at]);
            if (groupedTags)
                line.tag = std::move(t.shownTag);
        }
        lines.resize(kept);
        if (matches.empty()) {
            matches = std::move(lines);
        } else {
            matches.insert(matches.end(), std::make_move_iterator(lines.begin()),
                           std::make_move_iterator(lines.end()));
        }
        for (QString& typed : comparison->absences(held))
            matches.push_back({std::move(typed), QString()});
    }
};

namespace {

void TestText(const MatchRule& rule, const MetadataLine& line, bool groupedTags, MatchedFile& done) {
    switch (rule.test(line.value)) {
    case MatchRule::Verdict::Match:
        done.matches.push_back(line);
        if (groupedTags)
            done.matches.back().tag = ShowGroupedTag(line.tag);
        break;
    case MatchRule::Verdict::GaveUp:
        ++done.givenUp;
        break;
    case MatchRule::Verdict::NoMatch:
        break;
    }
}

} // namespace

Prefilter PrefilterFor(const MatchRule& rule) {
    // A condition without a tag tries every line, so the tags narrow only when all name one.
    if (const ValueComparison* comparison = rule.comparison()) {
        // Where every condition compares a value, the cache keeps only lines that satisfy one.
        const bool judged =
            comparison->valuesOnly() && comparison->leafCount() <= ValueComparison::MostJudgedLeaves;
        return Prefilter{{},
                         true,
                         true,
                         comparison->tagsLookedAt(),
                         !comparison->valuesOnly(),
                         judged ? rule.sharedComparison() : nullptr};
    }
    return Prefilter{rule.literalHint(), !rule.options().matchCase};
}

MatchWorker::MatchWorker(MatchRule rule, bool groupedTags, MetadataCache* cache, QByteArray signature,
                         Deliver deliver, std::function<void()> retired)
    : m_groupedTags(groupedTags), m_cache(cache), m_signature(std::move(signature)),
      m_deliver(std::move(deliver)), m_retired(std::move(retired)), m_nextRule(rule), m_rule(std::move(rule)),
      m_ruleWants(PrefilterFor(m_rule)), m_take(std::make_unique<ComparisonTake>()) {
    m_thread = std::thread([this] { run(); });
}

MatchWorker::~MatchWorker() {
    retire();
    m_thread.join();
}

void MatchWorker::submit(std::vector<MatchJob> jobs) {
    {
        const std::lock_guard lock(m_mutex);
        for (MatchJob& job : jobs)
            m_queue.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void MatchWorker::setRule(MatchRule rule) {
    const std::lock_guard lock(m_mutex);
    m_nextRule = std::move(rule);
    ++m_ruleGeneration;
}

void MatchWorker::cutShort() {
    {
        const std::lock_guard lock(m_mutex);
        m_cut = true;
    }
    m_wake.notify_all();
}

void MatchWorker::retire() {
    {
        const std::lock_guard lock(m_mutex);
        m_retiring = true;
    }
    m_wake.notify_all();
}

void MatchWorker::run() {
    std::vector<MatchedFile> batch;
    auto lastDelivery = std::chrono::steady_clock::now();
    auto deliver = [&] {
        if (!batch.empty() && !m_retiring)
            m_deliver(std::move(batch));
        batch.clear();
        lastDelivery = std::chrono::steady_clock::now();
    };
    for (;;) {
        MatchJob job;
        {
            std::unique_lock lock(m_mutex);
            if (m_queue.empty() && !batch.empty()) {
                lock.unlock();
                deliver();
                lock.lock();
            }
            m_wake.wait(lock, [&] { return m_retiring || m_cut || !m_queue.empty(); });
            if (m_retiring)
                break;
            if (m_cut) {
                // The job that was next is the one cut short, before its first value.
                if (!m_queue.empty())
                    batch.push_back(MatchedFile{m_queue.front().index, {}, 0, false});
                m_queue.clear();
                lock.unlock();
                deliver();
                lock.lock();
                m_wake.wait(lock, [&] { return bool(m_retiring); });
                break;
            }
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        batch.push_back(match(job));
        if (!batch.back().complete || std::chrono::steady_clock::now() - lastDelivery >= DeliveryInterval)
            deliver();
    }
    if (m_retired)
        m_retired();
}

bool MatchWorker::takeNewRule() {
    if (m_ruleGeneration.load() == m_ruleSeen)
        return false;
    const std::lock_guard lock(m_mutex);
    m_rule = m_nextRule;
    m_ruleWants = PrefilterFor(m_rule);
    m_ruleSeen = m_ruleGeneration.load();
    m_tagsReported.clear();
    return true;
}

std::optional<std::vector<MetadataLine>> MatchWorker::wholeReport(const MatchJob& job) {
    if (!m_cache || !job.identity)
        return std::nullopt;
    auto again =
        m_cache->lookup({*job.identity}, m_signature, ReportKindFor(m_groupedTags), Prefilter{{}, true});
    if (again.empty() || !again.front())
        return std::nullopt;
    return std::move(*again.front());
}

// The cache hands every file of one layout the same strings for the values they share, and a
// comparison without a tag reads them all: a string that is held elsewhere too is read once.
const MetadataValue& MatchWorker::readValue(const QString& value) {
    // The slot is looked at before the string's count: the count is written all the time by the
    // thread composing further lines with the same strings, and reading it costs a trip between
    // cores. QString's text is aligned to at least 8 bytes: the low bits say nothing.
    const auto where = reinterpret_cast<std::uintptr_t>(value.constData());
    ReadValue& slot = m_readValues[(where >> 3 ^ where >> 15) % ReadValueSlots];
    if (slot.text.constData() == value.constData() && slot.text.size() == value.size())
        return slot.read;
    if (value.isDetached()) {
        m_readOnce = ReadMetadataValue(value);
        return m_readOnce;
    }
    slot.read = ReadMetadataValue(value);
    slot.text = value;
    return slot.read;
}

// The cache judged the lines of a comparison that has one condition (see Prefilter::judge) when
// it fetched them under the rule in hand: they need no second look.
bool MatchWorker::judgedAlready(const MatchJob& job, const std::vector<MetadataLine>* lines) const {
    const ValueComparison* comparison = m_rule.comparison();
    return lines == &job.lines && job.selectedBy && comparison && job.selectedBy->judge.get() == comparison &&
           comparison->leafCount() == 1;
}

// A change of the rule is taken at the next value, even in the middle of a file.
MatchedFile MatchWorker::match(MatchJob& job) {
    MatchedFile done;
    done.index = job.index;
    takeNewRule();
    std::vector<MetadataLine>* lines = &job.lines;
    std::vector<MetadataLine> whole;
    // Lines the cache pre-selected for an earlier phrase may leave out what this one finds.
    auto needsWhole = [&] {
        return lines == &job.lines && job.selectedBy && !Covers(*job.selectedBy, m_ruleWants);
    };
    if (needsWhole()) {
        if (auto fetched = wholeReport(job)) {
            whole = std::move(*fetched);
            lines = &whole;
        }
    }
    ComparisonTake& take = *m_take;
    take.restart(m_rule.comparison());
    // Changes only with the rule or the lines, not from line to line.
    bool judged = judgedAlready(job, lines);
    for (size_t i = 0; i < lines->size(); ++i) {
        if (m_cut || m_retiring) {
            done.complete = false;
            break;
        }
        if (takeNewRule()) {
            take.restart(m_rule.comparison());
            if (needsWhole()) {
                if (auto fetched = wholeReport(job)) {
                    whole = std::move(*fetched);
                    i = PositionAfter(whole, job.lines, i);
                    lines = &whole;
                    if (i >= lines->size())
                        break;
                }
            }
            judged = judgedAlready(job, lines);
        }
        const MetadataLine& line = (*lines)[i];
        if (judged)
            take.keep(line, i, m_groupedTags);
        else if (take.comparison)
            take.test(line, i, take.comparison->readsValues() ? readValue(line.value) : m_notRead,
                      m_groupedTags);
        else
            TestText(m_rule, line, m_groupedTags, done);
    }
    if (take.allHeld())
        take.handOver(*lines, m_groupedTags, done.matches);
    done.tagsSeen = take.tagsSeenFirst(m_tagsReported);
    return done;
}

} // namespace glim
