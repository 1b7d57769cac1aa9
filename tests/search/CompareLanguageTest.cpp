// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchRun.h"
#include "search/cache/MetadataCache.h"
#include "search/readers/ReaderPool.h"
#include "search/readers/WorkingFolder.h"
#include "support/Fixtures.h"
#include "support/Situation.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace glim;

namespace {

// Four photos written by ExifTool, some without a tag, one with Make twice (its XMP copy is seen
// only with every tag), searched with and without the cache.
class CompareLanguage : public ::testing::Test {
protected:
    // Runs phrases of the comparison language over four tagged photos and checks the matched lines
    // and the tags reported as unmatched. Each phrase is read both directly and through the
    // metadata cache. The photos are made once per suite and freed in TearDownTestSuite. Each test
    // gets its own reader pool, started in SetUp, plus its own working folder and cache folder.
    // search builds the run's settings, collects each linesMatched signal as name|tag|value, and
    // waits on an event loop until the run finishes or two minutes pass.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        const std::pair<const char*, QStringList> photos[] = {
            {"canon.jpg", {"-Make=Canon", "-ISO=3200", "-Copyright=Ann", "-Software=Adobe Photoshop 2023"}},
            {"nikon.jpg", {"-Make=NIKON CORPORATION", "-ISO=6400"}},
            {"gimp.jpg", {"-Make=Canon", "-ISO=100", "-Software=GIMP 2.10"}},
            {"both.jpg", {"-Make=Canon", "-XMP-tiff:Make=Nikon", "-ISO=800"}},
        };
        files = new QStringList;
        for (const auto& [name, tags] : photos) {
            const QString path = dir->filePath(name);
            test::makeImage(path);
            test::writeTags(path, tags);
            *files << path;
        }
    }
    // Deleting the temporary folder removes the photos with it.
    static void TearDownTestSuite() {
        delete files;
        delete dir;
    }

    void SetUp() override {
        // Waits for the pool's started signal before any search. A pool that ends up in any state
        // but Ready fails the test here.
        QEventLoop loop;
        QObject::connect(&pool, &ReaderPool::started, &loop, &QEventLoop::quit);
        pool.start();
        loop.exec();
        ASSERT_EQ(pool.state(), ReaderPool::State::Ready);
    }

    struct Outcome {
        QStringList rows; // "name|tag|value"
        QStringList unmatchedTags;
    };

    Outcome search(const QString& phrase, bool allTags, MetadataCache* cache) {
        SearchRun::Settings settings;
        settings.query = Query{phrase, {false, false, false, true}};
        settings.allTags = allTags;
        settings.cache = cache;
        // The pool's signature is asked for the same allTags value as the run.
        settings.signature = pool.signature(allTags);
        SearchRun run(pool, *files, settings);
        Outcome outcome;
        QObject::connect(
            &run, &SearchRun::linesMatched, [&](const QString& path, const std::vector<MetadataLine>& lines) {
                for (const MetadataLine& line : lines)
                    outcome.rows << QFileInfo(path).fileName() + "|" + line.tag + "|" + line.value;
            });
        QEventLoop loop;
        QObject::connect(&run, &SearchRun::finished, &loop, &QEventLoop::quit);
        // A two-minute guard: if finished never comes, the loop still ends and the comparisons
        // fail instead of hanging.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        run.start();
        // If the run already finished inside start, its finished signal is gone and exec would
        // wait for the guard, so the loop runs only while the run is going.
        if (run.isRunning())
            loop.exec();
        // Tag names in the phrase that the run's summary records as unmatched.
        outcome.unmatchedTags = run.summary().unmatchedTags;
        return outcome;
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline QStringList* files = nullptr;
    // An empty cache folder for each test, so the first cached search has to read and store.
    QTemporaryDir cacheDir;
    WorkingFolder folder;
    // Declared after folder, so the working folder is built before the pool that points to it and
    // destroyed after it.
    ReaderPool pool{{{}, 2, 60000, &folder}};
};

struct SearchRow {
    const char* situation;
    QString phrase;
    bool allTags;
    QStringList rows;
    QStringList unmatchedTags = {};
};

// gtest prints a case by its situation text.
void PrintTo(const SearchRow& row, std::ostream* os) {
    *os << row.situation;
}

// Each case gets the fixture's own started pool and empty cache folder.
class CompareLanguageFinds : public CompareLanguage, public ::testing::WithParamInterface<SearchRow> {};

// The same rows read by ExifTool, stored in the cache, and served from it: the cache's
// pre-selection keeps every line a condition may need.
TEST_P(CompareLanguageFinds, TheFilesRealTagsSay) {
    const SearchRow& row = GetParam();
    const Outcome read = search(row.phrase, row.allTags, nullptr);
    EXPECT_EQ(read.rows, row.rows) << read.rows.join("\n").toStdString();
    EXPECT_EQ(read.unmatchedTags, row.unmatchedTags);

    // The cache starts empty, so the next search reads the files and stores what it read.
    auto cache = MetadataCache::open(cacheDir.path());
    ASSERT_TRUE(cache);
    EXPECT_EQ(search(row.phrase, row.allTags, cache.get()).rows, row.rows); // read, and stored
    // This time the rows are served from the cache. They and the unmatched tags must still equal
    // the direct reading.
    const Outcome cached = search(row.phrase, row.allTags, cache.get());
    EXPECT_EQ(cached.rows, row.rows) << cached.rows.join("\n").toStdString();
    EXPECT_EQ(cached.unmatchedTags, row.unmatchedTags);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CompareLanguageFinds, ::testing::Values(
    SearchRow{"either of two makes, and a value", "Make ~ Canon | Make ~ nikon; ISO >= 3200", false,
              {"canon.jpg|Make|Canon", "canon.jpg|ISO|3200", "nikon.jpg|Make|NIKON CORPORATION", "nikon.jpg|ISO|6400"}},
    SearchRow{"lines of every alternative that held", "Make ~ Canon | ISO > 3000", false,
              {"canon.jpg|Make|Canon", "canon.jpg|ISO|3200", "nikon.jpg|ISO|6400", "gimp.jpg|Make|Canon", "both.jpg|Make|Canon"}},
    SearchRow{"a missing tag", "no Copyright", false,
              {"nikon.jpg|no Copyright|", "gimp.jpg|no Copyright|", "both.jpg|no Copyright|"}},
    SearchRow{"not also holds without the tag", "not Software ~ photoshop; ISO > 100", false,
              {"nikon.jpg|ISO|6400", "nikon.jpg|not Software ~ photoshop|", "both.jpg|ISO|800",
               "both.jpg|not Software ~ photoshop|"}},
    SearchRow{"whole text, case ignored", "Software = \"gimp 2.10\"", false, {"gimp.jpg|Software|GIMP 2.10"}},
    SearchRow{"other text", "Software != \"GIMP 2.10\"", false, {"canon.jpg|Software|Adobe Photoshop 2023"}},
    SearchRow{"has shows the tag's lines", "has Copyright | ISO < 200", false,
              {"canon.jpg|Copyright|Ann", "gimp.jpg|ISO|100"}},
    SearchRow{"keywords and tags in any case", "NOT has SOFTWARE; No copyright", false,
              {"nikon.jpg|NOT has SOFTWARE|", "nikon.jpg|No copyright|", "both.jpg|NOT has SOFTWARE|",
               "both.jpg|No copyright|"}},
    SearchRow{"a tag twice with every tag", "*Make ~ nikon", true,
              {"nikon.jpg|[IFD0] Make|NIKON CORPORATION", "both.jpg|[XMP-tiff] Make|Nikon"}},
    SearchRow{"a missing tag in any group", "no *Copyright; *Make ~ nikon", true,
              {"nikon.jpg|[IFD0] Make|NIKON CORPORATION", "nikon.jpg|no *Copyright|", "both.jpg|[XMP-tiff] Make|Nikon",
               "both.jpg|no *Copyright|"}},
    SearchRow{"a group's name is part of the tag", "no Copyright", true,
              {"canon.jpg|no Copyright|", "nikon.jpg|no Copyright|", "gimp.jpg|no Copyright|", "both.jpg|no Copyright|"},
              {"Copyright"}},
    SearchRow{"a misspelt tag is told", "no Copyrigth; has ISO", false,
              {"canon.jpg|ISO|3200", "canon.jpg|no Copyrigth|", "nikon.jpg|ISO|6400", "nikon.jpg|no Copyrigth|",
               "gimp.jpg|ISO|100", "gimp.jpg|no Copyrigth|", "both.jpg|ISO|800", "both.jpg|no Copyrigth|"},
              {"Copyrigth"}},
    SearchRow{"each misspelling once", "has Sofware | not Sofware ~ x; not Lens > 5", false,
              {"canon.jpg|not Sofware ~ x|", "canon.jpg|not Lens > 5|", "nikon.jpg|not Sofware ~ x|",
               "nikon.jpg|not Lens > 5|", "gimp.jpg|not Sofware ~ x|", "gimp.jpg|not Lens > 5|",
               "both.jpg|not Sofware ~ x|", "both.jpg|not Lens > 5|"},
              {"Sofware", "Lens"}}),
    test::SituationName());
// clang-format on

} // namespace
