/*
 * Searches a list of files one at a time: each file's metadata is prepared, dumped, read back as
 * lines, filtered to the lines whose value contains the phrase, and then cleaned up. Every stage
 * is passed through `hooks.step` with its own label (300 to 330), so a caller can wrap each stage;
 * the matches reach `onMatches` in report order.
 */
#include "SearchCore.h"

#include "MetadataDump.h"
#include "common/CaseFold.h"

namespace glim {

bool ValueMatches(const QString& value, const QString& phrase, bool matchCase) {
    if (value.isEmpty())
        return false;
    if (matchCase)
        return value.contains(phrase, Qt::CaseSensitive);
    return ContainsIgnoringCase(value, phrase);
}

int SearchCore::run(const QStringList& paths, const Hooks& hooks) {
    // With no `step` hook, each stage simply runs in place, so anything it throws goes straight up
    // to the caller of `run`.
    const auto step = hooks.step ? hooks.step : [](int, const std::function<void()>& s) { s(); };
    const int count = int(paths.size());
    int searched = 0;
    for (int i = 1; i <= count; ++i) {
        const QString& path = paths[i - 1];
        if (hooks.beforeFile && !hooks.beforeFile(i, count, path))
            break;
        // A file counts as searched as soon as `beforeFile` lets it through, before any of its
        // stages has run.
        ++searched;
        step(300, [&] { m_dump.prepare(); });
        step(310, [&] { m_dump.dump(path, hooks.bar, count); });
        step(320, [&] {
            std::vector<MetadataLine> matches;
            for (MetadataLine& line : m_dump.read()) {
                const QString phrase = hooks.phrase ? hooks.phrase() : QString();
                const bool matchCase = hooks.matchCase && hooks.matchCase();
                if (ValueMatches(line.value, phrase, matchCase))
                    matches.push_back(std::move(line));
            }
            if (!matches.empty() && hooks.onMatches)
                hooks.onMatches(path, matches);
        });
        step(330, [&] { m_dump.cleanUp(); });
    }
    return searched;
}

} // namespace glim
