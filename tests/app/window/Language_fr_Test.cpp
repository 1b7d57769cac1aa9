// SPDX-License-Identifier: GPL-3.0-or-later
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

// What a French user reads, character for character: the typography (a no-break space before
// ":" and ";", U+202F between digit groups) and the plural forms (0 and 1 are singular) are part of
// the text.

namespace {

// Every test here runs with French chosen. TearDown puts back the C locale because the done-box
// rows set the default locale themselves; the base tear-down runs after it.
class French : public LanguageWindowFixture {
protected:
    void SetUp() override {
        LanguageWindowFixture::SetUp();
        ASSERT_EQ(useLanguage("fr_FR.UTF-8"), "fr");
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        LanguageWindowFixture::TearDown();
    }
};

struct CaptionCase {
    const char* situation;
    Control id;
    const char* caption;
};

// One row per control: situation names the test, id picks the widget, and caption is the UTF-8
// text expected on it.
class FrenchCaption : public French, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(FrenchCaption, ReadsAsTranslated) {
    start();
    QWidget* w = window->control<QWidget>(GetParam().id);
    QString shown;
    // A push button and a check box show their text, and a group box shows its title. A widget of
    // any other type leaves shown empty, so its row fails.
    if (auto* button = qobject_cast<QPushButton*>(w))
        shown = button->text();
    else if (auto* box = qobject_cast<QCheckBox*>(w))
        shown = box->text();
    else if (auto* frame = qobject_cast<QGroupBox*>(w))
        shown = frame->title();
    EXPECT_EQ(shown, QString::fromUtf8(GetParam().caption));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Controls, FrenchCaption, ::testing::Values(
    CaptionCase{"Button",          Control::AddImageFiles,            "Ajouter des images"},
    CaptionCase{"ShortenedButton", Control::RemoveResultsNotContaining, "Retirer les résultats sans X"},
    CaptionCase{"OptionBox",       Control::AllTags,                  "Exhaustif"},
    CaptionCase{"Frame",           Control::SearchFor,                "Rechercher ce texte dans les métadonnées"}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

struct DoneCase {
    // locale becomes the default QLocale for the row: "C" prints digits ungrouped and fr_FR groups
    // them with U+202F. searched differs from files only in the stopped row.
    const char* situation;
    const char* locale;
    int files, searched, lines, withLines;
    bool stopped;
    QStringList unread;
    const char* text;
};

class FrenchDoneBox : public French, public ::testing::WithParamInterface<DoneCase> {};

// French plurals differ from the German ones: 0 lines reads "0 ligne trouvée". A single file reads
// "1 fichier sur 1", where more files read "des N fichiers", as in "1 des 3 fichiers".
TEST_P(FrenchDoneBox, CountsInFrenchPluralsAndDigits) {
    const DoneCase& c = GetParam();
    // The default QLocale is built from the row's locale name and stays set until the fixture's
    // TearDown.
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    SearchRun::Summary summary;
    summary.files = c.files;
    summary.filesSearched = c.searched;
    summary.linesFound = c.lines;
    summary.filesWithLines = c.withLines;
    summary.stopped = c.stopped;
    EXPECT_EQ(DoneText(c.unread, summary), QString::fromUtf8(c.text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Counts, FrenchDoneBox, ::testing::Values(
    DoneCase{"NoLineIsSingular", "C", 2, 2, 0, 0, false, {},
             "Terminé.\n\n0 ligne trouvée dans 0 des 2 fichiers."},
    DoneCase{"OneLineOfOneFile", "C", 1, 1, 1, 1, false, {"/p/a.jpg"},
             "Terminé.\n\n1 ligne trouvée dans 1 fichier sur 1.\n\n1 fichier n’a pas pu être lu\u00a0:\n/p/a.jpg"},
    DoneCase{"TwoLines", "C", 3, 3, 2, 1, false, {"/p/a.jpg", "/p/b.jpg"},
             "Terminé.\n\n2 lignes trouvées dans 1 des 3 fichiers.\n\n2 fichiers n’ont pas pu être lus\u00a0:\n/p/a.jpg\n/p/b.jpg"},
    DoneCase{"FrenchGroupsDigits", "fr_FR", 2010, 2010, 12345, 1500, false, {},
             "Terminé.\n\n12\u202f345 lignes trouvées dans 1\u202f500 des 2\u202f010 fichiers."},
    DoneCase{"Stopped", "fr_FR", 10, 4, 3, 2, true, {},
             "Terminé.\n\nArrêt après 4 des 10 fichiers\u00a0; 3 lignes trouvées."}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

TEST_F(French, CompareErrorKeepsItsOperatorAndPosition) {
    // The options are given by position. The expected text is the compare-mode message, so the
    // flag set here turns value comparison on; the word after '>=' is text, not a number or date.
    const MatchRule rule = MatchRule::compile("ISO >= Canon", {false, false, false, true});
    ASSERT_FALSE(rule.isValid());
    EXPECT_EQ(
        PatternErrorMessage(*rule.error()),
        QString::fromUtf8("Comparaison des valeurs\u00a0: nombre ou date attendu après '>=' à la position "
                          "5\u00a0: utilisez ~ pour du texte, comme dans Make ~ Canon."));
}

// Sets both LANGUAGE and LANG to French. The expected first line keeps a no-break space before its
// colon.
TEST(FrenchFindCommand, HelpBeginsInFrench) {
    const test::HelpStart help = test::FindHelpUnder({{"LANGUAGE", "fr"}, {"LANG", "fr_FR.UTF-8"}});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(
        help.firstLine,
        QString::fromUtf8("Utilisation\u00a0: glimmerine-find [options] [--] PHRASE FILE-OR-FOLDER..."));
}

} // namespace
