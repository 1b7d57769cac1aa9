#pragma once

#include "DumpParser.h"

#include <QStringList>
#include <functional>
#include <vector>

namespace glim {

class MetadataDump;
class ProgressDisplay;

/// True when the phrase occurs in the value; an empty value never matches.
bool ValueMatches(const QString& value, const QString& phrase, bool matchCase);

/// The search run over a list of files, apart from any window: for each file it dumps the
/// metadata, compares every value with the phrase and hands the matching lines on.
class SearchCore {
public:
    struct Hooks {
        /// Called before each file (index from 1); returning false stops the run there.
        std::function<bool(int index, int count, const QString& path)> beforeFile;
        /// Read afresh for every line, as the user may change them while the run goes on.
        std::function<QString()> phrase;
        std::function<bool()> matchCase;
        /// The matching lines of one file, in the report's order (not called when none match).
        std::function<void(const QString& path, const std::vector<MetadataLine>& matches)> onMatches;
        /// Runs one labelled step; the default lets failures through.
        std::function<void(int line, const std::function<void()>& step)> step;
        ProgressDisplay* bar = nullptr;
    };

    explicit SearchCore(MetadataDump& dump) : m_dump(dump) {}

    /// Searches `paths` in order. Returns how many files were searched before it ended.
    int run(const QStringList& paths, const Hooks& hooks);

private:
    MetadataDump& m_dump;
};

} // namespace glim
