// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/TagCompletion.h"

#include "filelist/FileListModel.h"
#include "results/NaturalOrder.h"
#include "support/Fixtures.h"
#include "support/Situation.h"
#include "support/WindowFixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace glim;
using glim::test::WindowFixture;

namespace {

// One case of `ConditionTagStart`: `phrase` is the text typed so far, and `tag` is the tail from
// the returned index onward.
struct TagStartCase {
    const char* situation;
    const char* phrase;
    const char* tag; // what a chosen name replaces
};

class ConditionTag : public ::testing::TestWithParam<TagStartCase> {};

// `ConditionTagStart` returns an index into the phrase. For "ISO > 1; no cop" the tail from that
// index is "cop": the separator, its blanks and the keyword "no" are skipped. For "ISO > 1; no" it
// is "no", because a keyword with nothing after it may still be a tag being typed.
TEST_P(ConditionTag, IsTheTextTypedAfterTheLastSeparatorAndKeyword) {
    const QString phrase = QString::fromUtf8(GetParam().phrase);
    EXPECT_EQ(phrase.mid(ConditionTagStart(phrase)), QString::fromUtf8(GetParam().tag));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Phrases, ConditionTag, ::testing::Values(
    TagStartCase{"the first condition",               "foc",                 "foc"},
    TagStartCase{"after a semicolon and its blanks",  "ISO >= 800;  foc",    "foc"},
    TagStartCase{"after a semicolon without a blank", "ISO >= 800;foc",      "foc"},
    TagStartCase{"after a bar",                       "Make ~ Canon | mod",  "mod"},
    TagStartCase{"after the last of several",         "a > 1; b < 2 | c",    "c"},
    TagStartCase{"after no",                          "ISO > 1; no cop",     "cop"},
    TagStartCase{"after not in capitals",             "NOT  cop",            "cop"},
    TagStartCase{"after has",                         "has lens",            "lens"},
    TagStartCase{"a keyword still being typed",       "ISO > 1; no",         "no"},
    TagStartCase{"a name that starts like a keyword", "Noise",               "Noise"},
    TagStartCase{"a whole condition",                 "ISO > 1; Focal 100",  "Focal 100"},
    TagStartCase{"nothing after the separator",       "ISO > 1; ",           ""}),
    test::SituationName());
// clang-format on

// The real window over a real cache, and two images ExifTool wrote: both have an artist, one a
// copyright too.
class TagNames : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        cache = MetadataCache::open(cacheDir.path());
        ASSERT_TRUE(cache);
        for (const char* name : {"a.jpg", "b.jpg"}) {
            paths << images.filePath(name);
            test::makeImage(paths.back());
        }
        test::writeTags(paths[0], {"-Artist=Ann", "-Copyright=Ann"});
        test::writeTags(paths[1], {"-Artist=Bo"});
        start();
        window->show();
        phrase = control<QLineEdit>(Control::Phrase);
        phrase->setFocus();
        window->fileList().append(paths);
    }

    // Runs events until the completion has finished looking, then returns what it offers. A
    // timeout fails the test but still returns the current list.
    QStringList names() {
        EXPECT_TRUE(runEventsUntil([this] { return !window->tagCompletion().looking(); }));
        return window->tagCompletion().offered();
    }

    void tick(Control box, bool on) { control<QCheckBox>(box)->setChecked(on); }

    // Fills the cache as a search does.
    void search(const QString& text) {
        phrase->setText(text);
        control<QPushButton>(Control::StartFinding)->click();
        ASSERT_TRUE(waitForSearch());
    }

    QTemporaryDir cacheDir;
    QTemporaryDir images;
    QStringList paths;
    QLineEdit* phrase = nullptr;
};

// Checks that each neighbour pair is not in descending `NaturalCompare` order; equal neighbours
// pass.
bool inNaturalOrder(const QStringList& names) {
    return std::is_sorted(names.begin(), names.end(),
                          [](const QString& a, const QString& b) { return NaturalCompare(a, b) < 0; });
}

TEST_F(TagNames, AreTheCachedFilesTagsMostFrequentFirstAndGroupedUnderAllTags) {
    // The phrase box has a completer only while Compare values is ticked.
    EXPECT_EQ(phrase->completer(), nullptr);
    tick(Control::CompareValues, true);
    ASSERT_NE(phrase->completer(), nullptr);
    // The empty cache gives nothing to offer.
    EXPECT_EQ(names(), QStringList()); // nothing is read for them: the cache holds nothing yet

    tick(Control::CompareValues, false);
    EXPECT_EQ(phrase->completer(), nullptr);
    // A search fills the cache with both files' tags.
    search("Ann");
    tick(Control::CompareValues, true);
    QStringList offered = names();
    ASSERT_TRUE(offered.contains("Artist")) << offered.join("|").toStdString();
    // Every other tag is held by both files.
    EXPECT_EQ(offered.last(), "Copyright") << offered.join("|").toStdString();
    // The rest all have the same count, and among equal counts the names come in natural order.
    EXPECT_TRUE(inNaturalOrder(offered.mid(0, offered.size() - 1))) << offered.join("|").toStdString();

    // A change of the list asks again: one file left, every tag held once.
    window->fileList().removeAt(1);
    offered = names();
    EXPECT_TRUE(offered.contains("Copyright"));
    EXPECT_TRUE(inNaturalOrder(offered)) << offered.join("|").toStdString();

    // Every tag is a report of its own, which the cache does not hold until a search reads it.
    window->fileList().append(paths[1]);
    // With All tags ticked the grouped report is asked for, and the cache does not hold it until a
    // search reads it.
    tick(Control::AllTags, true);
    EXPECT_EQ(names(), QStringList());
    // This search runs with All tags ticked, so it caches the grouped report. Its names then carry
    // the group, and the plain "Artist" is gone.
    search("Artist > 1");
    offered = names();
    EXPECT_TRUE(offered.contains("[IFD0] Artist")) << offered.join("|").toStdString();
    EXPECT_FALSE(offered.contains("Artist"));
    EXPECT_EQ(offered.last(), "[IFD0] Copyright");
}

TEST_F(TagNames, ChoosingOneReplacesTheTagBeingTypedAndEnterWithoutOneStillSearches) {
    search("Ann");
    tick(Control::CompareValues, true);
    ASSERT_TRUE(names().contains("Copyright"));
    fakes.boxes.shown.clear();

    QCompleter* completer = phrase->completer();
    phrase->clear();
    QTest::keyClicks(phrase, "ISO >= 800; COPY");
    ASSERT_TRUE(runEventsUntil([&] { return completer->popup()->isVisible(); }, 5000));
    EXPECT_EQ(completer->completionCount(), 1);
    // Down selects the single entry and Return accepts it. Only "COPY" is replaced; the condition
    // before it stays.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(phrase->text(), "ISO >= 800; Copyright");
    EXPECT_FALSE(completer->popup()->isVisible());
    // Accepting a name neither starts a search nor shows a message.
    EXPECT_FALSE(window->search().inProgress());
    EXPECT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.texts().join("|").toStdString();

    // The list shows, nothing is chosen: Enter is the phrase box's, and starts the search.
    QSignalSpy pressed(control<QPushButton>(Control::StartFinding), &QPushButton::clicked);
    // The popup shows for "art" with no entry selected, so the Return below falls through to the
    // phrase box.
    QTest::keyClicks(phrase, "; art");
    ASSERT_TRUE(runEventsUntil([&] { return completer->popup()->isVisible(); }, 5000));
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    // The button was pressed once, and the text is unchanged because nothing was chosen.
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(phrase->text(), "ISO >= 800; Copyright; art");
    ASSERT_TRUE(waitForSearch());
}

} // namespace
