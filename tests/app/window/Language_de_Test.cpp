// SPDX-License-Identifier: GPL-3.0-or-later
// The German texts as a user reads them: the captions, the counts with their plural forms and digit
// grouping, an error message with its arguments, and glimmerine-find's help.
#include "app/window/SearchController.h"
#include "search/match/MatchRule.h"
#include "support/Fixtures.h"
#include "support/LanguageWindowFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>

using namespace glim;
using glim::test::LanguageWindowFixture;

namespace {

// Each test here runs in German. Set-up stops the test unless useLanguage gives back "de" for the
// locale name, so no German text is ever compared against another language's.
class GermanTexts : public LanguageWindowFixture {
protected:
    void SetUp() override {
        LanguageWindowFixture::SetUp();
        ASSERT_EQ(useLanguage("de_DE.UTF-8"), "de");
    }
};

// start() runs after set-up has chosen the language, so the window is built with German captions.
// The checks read the text of a button and a check box, and the title of a group box.
TEST_F(GermanTexts, CaptionsAreTheShortGermanOnes) {
    start();
    EXPECT_EQ(control<QPushButton>(Control::AddImageFiles)->text(), "Bilddatei(en) hinzufügen");
    EXPECT_EQ(control<QPushButton>(Control::StartFinding)->text(), "Suche starten");
    EXPECT_EQ(control<QCheckBox>(Control::WholeWord)->text(), "Ganzwort");
    EXPECT_EQ(control<QGroupBox>(Control::SearchFor)->title(), "Diesen Text in den Metadaten suchen");
}

// One row of the done-box table: name becomes the test's suffix, unreadFiles lists the paths the
// box names under the counts, and expected is the whole box text.
struct CountRow {
    const char* name;
    int linesFound;
    int filesWithLines;
    int files;
    bool stopped;
    QStringList unreadFiles;
    const char* expected;
};

// Sets the default QLocale to German so that counts are grouped. TearDown puts the C locale back
// before the base tear-down, so later tests in the same process see ungrouped digits.
class GermanCounts : public GermanTexts, public ::testing::WithParamInterface<CountRow> {
protected:
    void SetUp() override {
        GermanTexts::SetUp();
        // Digits are grouped as the locale groups them; de_DE writes 12.345.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        GermanTexts::TearDown();
    }
};

// Builds the summary directly and calls DoneText without a window. In the rows, 1 takes the
// singular Zeile and Datei, while 0 and 2 take the plural; 12345 prints as 12.345.
TEST_P(GermanCounts, DoneBoxCountsInGerman) {
    const CountRow& row = GetParam();
    SearchRun::Summary summary;
    summary.linesFound = row.linesFound;
    summary.filesWithLines = row.filesWithLines;
    summary.files = row.files;
    // A stopped run reports 4 searched files, which the Stopped row expects as "nach 4 von 10".
    // Otherwise every file counts as searched.
    summary.filesSearched = row.stopped ? 4 : row.files;
    summary.stopped = row.stopped;
    EXPECT_EQ(DoneText(row.unreadFiles, summary), QString::fromUtf8(row.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, GermanCounts, ::testing::Values(
    CountRow{"NoLine",   0,     0, 12345, false, {}, "Fertig.\n\n0 Zeilen in 0 von 12.345 Dateien gefunden."},
    CountRow{"OneLine",  1,     1, 1,     false, {}, "Fertig.\n\n1 Zeile in 1 von 1 Datei gefunden."},
    CountRow{"TwoLines", 2,     2, 12345, false, {}, "Fertig.\n\n2 Zeilen in 2 von 12.345 Dateien gefunden."},
    CountRow{"Grouped",  12345, 3, 12345, false, {"/p/a.jpg"},
             "Fertig.\n\n12.345 Zeilen in 3 von 12.345 Dateien gefunden.\n\n1 Datei konnte nicht gelesen werden:\n/p/a.jpg"},
    CountRow{"Stopped",  1,     1, 10,    true,  {"/p/a.jpg", "/p/b.jpg"},
             "Fertig.\n\nAngehalten nach 4 von 10 Dateien; 1 Zeile gefunden.\n\n2 Dateien konnten nicht gelesen werden:\n/p/a.jpg\n/p/b.jpg"}),
    [](const auto& row) { return std::string(row.param.name); });
// clang-format on

TEST_F(GermanTexts, CompareErrorNamesItsPositionAndHint) {
    MatchRule::Options compare;
    compare.compareValues = true;
    // The word after '>=' is neither a number nor a date, so compiling with value comparison on
    // must fail. The assertion guards the dereference below.
    const MatchRule rule = MatchRule::compile(QStringLiteral("ISO >= high"), compare);
    ASSERT_TRUE(rule.error());
    EXPECT_EQ(PatternErrorMessage(*rule.error()),
              "Wertevergleich: Zahl oder Datum erwartet nach '>=' an Position 5: verwenden Sie ~ für Text, "
              "wie in Make ~ Canon.");
}

// Runs the command line's help with only LANG set to German and checks the exit code and the first
// line; the placeholders PHRASE and FILE-OR-FOLDER stay untranslated.
TEST(GermanFindHelp, FirstLineIsGerman) {
    const test::HelpStart help = test::FindHelpUnder({{"LANG", "de_DE.UTF-8"}});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.firstLine, "Aufruf: glimmerine-find [Optionen] [--] PHRASE FILE-OR-FOLDER...");
}

} // namespace
