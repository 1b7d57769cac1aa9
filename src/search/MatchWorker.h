// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "search/MetadataLine.h"
#include "search/cache/MetadataCache.h"
#include "search/match/MatchRule.h"
#include "search/match/MetadataValue.h"

#include <QByteArray>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace glim {

/// One file's report, to be compared with the rule.
struct MatchJob {
    int index = 0;
    std::vector<MetadataLine> lines;
    /// For a report from the cache: what its lines were pre-selected by, and the file as it was
    /// looked up, so that the whole report can be fetched when the rule needs lines the
    /// pre-selection left out.
    std::optional<Prefilter> selectedBy;
    std::optional<FileIdentity> identity;
};

/// What came of one job.
struct MatchedFile {
    int index = 0;
    std::vector<MetadataLine> matches;
    /// Values the engine gave up on (MatchRule::Verdict::GaveUp).
    int givenUp = 0;
    /// False when cutShort() ended the job before its last line.
    bool complete = true;
    /// The tags of the rule's `has`, `no` and `not` conditions that some line of the file had,
    /// and no file before it under the same rule.
    QStringList tagsSeen = {};
};

/// The pre-selection of the cache's lines that is enough for `rule`.
Prefilter PrefilterFor(const MatchRule& rule);

/// Compares reports with the match rule on a thread of its own, so that a pattern that costs
/// seconds a file never holds up the window. Jobs are done in the order they were given; their
/// outcomes are handed to `deliver` (called on the worker's thread) in batches: whenever the
/// queue runs dry, when a job was cut short, and every few milliseconds during a long stream.
class MatchWorker {
public:
    using Deliver = std::function<void(std::vector<MatchedFile>)>;

    /// `cache` and `signature` serve to fetch whole reports (may be null without a cache). With
    /// `groupedTags`, the tags of the matches are shown with their group ("[IFD0] Make").
    /// `retired` is called on the worker's thread once it has let go after retire().
    MatchWorker(MatchRule rule, bool groupedTags, MetadataCache* cache, QByteArray signature, Deliver deliver,
                std::function<void()> retired);
    /// Retires the worker if need be and waits for its thread (at most one value's matching).
    ~MatchWorker();
    MatchWorker(const MatchWorker&) = delete;
    MatchWorker& operator=(const MatchWorker&) = delete;

    void submit(std::vector<MatchJob> jobs);
    /// The rule for the next value to be compared, whichever job it belongs to.
    void setRule(MatchRule rule);
    /// Ends the job in hand at its next value and delivers what it found so far as incomplete (a
    /// job not yet begun, as incomplete with nothing found); the jobs after it are dropped.
    void cutShort();
    /// Drops everything and lets go of the thread; `retired` follows.
    void retire();

private:
    void run();
    MatchedFile match(MatchJob& job);
    bool takeNewRule();
    std::optional<std::vector<MetadataLine>> wholeReport(const MatchJob& job);
    bool judgedAlready(const MatchJob& job, const std::vector<MetadataLine>* lines) const;
    const MetadataValue& readValue(const QString& value);

    struct ComparisonTake;

    const bool m_groupedTags;
    MetadataCache* const m_cache;
    const QByteArray m_signature;
    const Deliver m_deliver;
    const std::function<void()> m_retired;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<MatchJob> m_queue;
    MatchRule m_nextRule;
    // Read between values without the lock; set under it, so that no wait misses them.
    std::atomic<unsigned> m_ruleGeneration = 0;
    std::atomic<bool> m_cut = false;
    std::atomic<bool> m_retiring = false;

    // The worker thread's own.
    MatchRule m_rule;
    // The lines the rule needs, asked of every file served from the cache.
    Prefilter m_ruleWants;
    unsigned m_ruleSeen = 0;
    // Values read for a comparison, in slots chosen by where their text lies; each holds on to its
    // text, so that no other text can come to lie there while it is known. A slot taken by
    // another text is simply read again: a layout's few hundred shared values rarely collide.
    struct ReadValue {
        QString text;
        MetadataValue read;
    };
    static constexpr size_t ReadValueSlots = 4096;
    std::vector<ReadValue> m_readValues{ReadValueSlots};
    MetadataValue m_readOnce;
    // Per condition of the rule, whether its tag was reported seen already.
    std::vector<char> m_tagsReported;
    // What a line's value is taken for when no condition compares values.
    const MetadataValue m_notRead;
    // A comparison's bookkeeping for the file in hand, kept from file to file for its room.
    std::unique_ptr<ComparisonTake> m_take;

    std::thread m_thread;
};

} // namespace glim
