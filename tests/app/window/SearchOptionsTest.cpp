// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileHelpers.h"
#include "filelist/FileListModel.h"
#include "results/ResultsModel.h"
#include "support/Fixtures.h"
#include "support/Situation.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace glim;
using glim::test::WindowFixture;

namespace {

// One row of the restart test. `situation` names the instantiated test through `SituationName`,
// `box` is the check box under test, and `key` is the settings entry it is stored under.
// `startUpLine` is the number substituted for %1 in the start-up message expected when that entry
// holds a bad value.
struct OptionBox {
    const char* situation;
    Control box;
    const char* key;
    int startUpLine; // where a bad stored value is reported
};

// Each `OptionBox` row runs the same body against a different check box.
class RememberedOption : public WindowFixture, public ::testing::WithParamInterface<OptionBox> {};

// Each `start()` brings the window up anew over the same settings, so what one run writes is what
// the next run reads back.
TEST_P(RememberedOption, SurvivesARestartAndABadStoredValueIsReported) {
    const OptionBox& c = GetParam();
    start();
    EXPECT_FALSE(control<QCheckBox>(c.box)->isChecked());
    // The box is clicked as a user would, and the setting must already read "1" before any
    // restart.
    control<QCheckBox>(c.box)->click();
    EXPECT_EQ(settings->read(AppName, SectionName, c.key, 0), "1");
    start();
    EXPECT_TRUE(control<QCheckBox>(c.box)->isChecked());
    // Unticking in code stores "0" as well, so storing does not depend on a click.
    control<QCheckBox>(c.box)->setChecked(false);
    EXPECT_EQ(settings->read(AppName, SectionName, c.key, 0), "0");
    // The other options were left as they were.
    EXPECT_EQ(settings->read(AppName, SectionName, "Check4", 0), "0");
    // A normal round trip shows no message box; the texts of any that did show are joined into the
    // failure output.
    EXPECT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.texts().join("|").toStdString();

    // A value that is neither "0" nor "1" is planted straight into the settings before the third
    // start.
    settings->write(AppName, SectionName, c.key, "yes");
    start();
    // The bad value leaves the box unticked, and exactly one message reports it.
    EXPECT_FALSE(control<QCheckBox>(c.box)->isChecked());
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    // Only the start of the message is compared, so whatever follows the location is free to vary.
    EXPECT_TRUE(fakes.boxes.shown[0].text.startsWith(
        QString("Type mismatch\r\nin Vellisar2021/08/31.Form1.Form_Load at line %1").arg(c.startUpLine)))
        << fakes.boxes.shown[0].text.toStdString();
    // Start-up still runs to its end after the error: the input list gets its header.
    EXPECT_EQ(inputListHeader(), "Image(s)");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Boxes, RememberedOption, ::testing::Values(
    OptionBox{"whole word",         Control::WholeWord,         "WholeWord",         192},
    OptionBox{"regular expression", Control::RegularExpression, "RegularExpression", 194},
    OptionBox{"all tags",           Control::AllTags,           "AllTags",           196},
    OptionBox{"compare values",     Control::CompareValues,     "CompareValues",     198}),
    test::SituationName());
// clang-format on

class SearchOptions : public WindowFixture {
protected:
    // Each test gets one image tagged through ExifTool, a started window, and the image already in
    // the file list. "Canon" is the whole of Make and Creator, a word of Model, and part of a
    // longer word in Artist, so each option changes which rows match. ISO and FocalLength are
    // there for the value comparisons.
    void SetUp() override {
        WindowFixture::SetUp();
        image = images.filePath("first.jpg");
        test::makeImage(image);
        test::writeTags(image, {"-Make=Canon", "-Model=Canon EOS 5D", "-Artist=Ann Canonbury",
                                "-XMP-dc:Creator=Canon", "-ISO=3200", "-FocalLength=150"});
        start();
        window->fileList().append(image);
    }

    // Sets all five boxes, each ticked exactly when it is listed, so no box state carries over
    // between calls. It then starts the search and waits for it; a failed wait ends only this
    // helper, not the calling test.
    void search(const QString& phrase, std::initializer_list<Control> ticked) {
        control<QLineEdit>(Control::Phrase)->setText(phrase);
        for (Control box : {Control::MatchCase, Control::WholeWord, Control::RegularExpression,
                            Control::AllTags, Control::CompareValues})
            control<QCheckBox>(box)->setChecked(std::find(ticked.begin(), ticked.end(), box) != ticked.end());
        control<QPushButton>(Control::StartFinding)->click();
        ASSERT_TRUE(waitForSearch());
    }

    // Flattens the results into "Tag|Value" strings in the order the results model holds them.
    QStringList rows() {
        QStringList out;
        const ResultsModel& r = window->results();
        for (int i = 0; i < r.rows(); ++i)
            out << r.cell(i, ResultColumn::Tag).toString() + u'|' + r.cell(i, ResultColumn::Value).toString();
        return out;
    }

    QTemporaryDir images;
    QString image;
};

// Without Match case, "canon" matches "Canon". Whole word keeps Make, Model and Creator but drops
// Artist, where the text sits inside "Canonbury".
TEST_F(SearchOptions, WholeWordRegularExpressionAndAllTagsThroughTheWindow) {
    search("canon", {Control::WholeWord});
    EXPECT_EQ(rows(), (QStringList{"Make|Canon", "Camera Model Name|Canon EOS 5D", "Creator|Canon"}));

    // The anchored pattern matches only values that are exactly canon, so Model ("Canon EOS 5D")
    // drops out.
    search("^canon$", {Control::RegularExpression});
    EXPECT_EQ(rows(), (QStringList{"Make|Canon", "Creator|Canon"}));
    search("^canon$", {Control::RegularExpression,
                       Control::MatchCase}); // Match case decides the case of the pattern too
    // With Match case the lowercase pattern no longer matches "Canon" anywhere.
    EXPECT_TRUE(rows().isEmpty());

    // All tags prefixes each tag name with its group in brackets and gives the full tag name, as
    // in "[IFD0] Camera Model Name".
    search("Canon", {Control::WholeWord, Control::AllTags});
    EXPECT_EQ(rows(), (QStringList{"[IFD0] Make|Canon", "[IFD0] Camera Model Name|Canon EOS 5D",
                                   "[XMP-dc] Creator|Canon"}));
}

TEST_F(SearchOptions, PatternThatDoesNotCompileIsRefusedBeforeAnythingIsCleared) {
    // An old row is planted so that a count of one afterwards proves the results were not cleared.
    window->results().append("/old.jpg", {{"Make", "Old"}});
    // Earlier boxes are dropped so that only the refusal is counted.
    fakes.boxes.shown.clear();
    control<QLineEdit>(Control::Phrase)->setText("Canon (EOS");
    control<QCheckBox>(Control::RegularExpression)->setChecked(true);
    control<QPushButton>(Control::StartFinding)->click();

    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text,
              "The regular expression is not valid: missing closing parenthesis at position 10.");
    EXPECT_EQ(fakes.boxes.shown[0].title, "Glimmerine");
    // Nothing of a search was started: the run is idle, the caption and the pointer are as before,
    // and the old row stays.
    EXPECT_FALSE(window->search().inProgress());
    EXPECT_EQ(window->results().rows(), 1);
    EXPECT_EQ(control<QPushButton>(Control::StartFinding)->text(), "Start Finding");
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);

    // The same text is a plain phrase without the box.
    control<QCheckBox>(Control::RegularExpression)->setChecked(false);
    // Without the box, the unbalanced parenthesis is plain text. The search runs and finds
    // nothing, and the summary counts 0 lines in 0 files.
    control<QPushButton>(Control::StartFinding)->click();
    ASSERT_TRUE(waitForSearch());
    EXPECT_TRUE(fakes.boxes.messageTexts().last().startsWith("Done.\n\n0 lines found in 0 of "));
    EXPECT_EQ(window->results().rows(), 0);
}

// Ticking Compare values disables Match case, Whole word and Regular expression but leaves All
// tags usable.
TEST_F(SearchOptions, ComparingValuesGreysTheTextOptionsAndFindsByValue) {
    auto* compareValues = control<QCheckBox>(Control::CompareValues);
    const Control textOptions[] = {Control::MatchCase, Control::WholeWord, Control::RegularExpression};
    compareValues->click();
    for (Control box : textOptions)
        EXPECT_FALSE(control<QCheckBox>(box)->isEnabled()) << RowOf(box).objectName;
    EXPECT_TRUE(control<QCheckBox>(Control::AllTags)->isEnabled());
    // The restart shows that the tick is remembered and that the greying is applied again at
    // start-up, not only on a click.
    start(); // remembered, and greyed again at start-up
    EXPECT_TRUE(control<QCheckBox>(Control::CompareValues)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(Control::MatchCase)->isEnabled());
    control<QCheckBox>(Control::CompareValues)->click();
    for (Control box : textOptions)
        EXPECT_TRUE(control<QCheckBox>(box)->isEnabled()) << RowOf(box).objectName;

    // The restart made a new window with an empty file list, so the image is added again.
    window->fileList().append(image);
    // Match case and whole word are ticked but do not apply to a comparison.
    search("iso >= 800; Focal Length 100..200",
           {Control::CompareValues, Control::MatchCase, Control::WholeWord});
    // ExifTool prints the focal length twice, from the EXIF tag and its composite.
    EXPECT_EQ(rows(), (QStringList{"ISO|3200", "Focal Length|150.0 mm", "Focal Length|150.0 mm"}));
    // The focal length of 150 fails "> 200", and the conditions are joined by ";", so no row is
    // found.
    search("ISO >= 800; Focal Length > 200", {Control::CompareValues});
    EXPECT_TRUE(rows().isEmpty());
}

// The same refusal as for a bad pattern, for a comparison whose right-hand side is neither a
// number nor a date.
TEST_F(SearchOptions, AnInvalidComparisonIsRefusedBeforeAnythingIsCleared) {
    window->results().append("/old.jpg", {{"Make", "Old"}});
    fakes.boxes.shown.clear();
    control<QLineEdit>(Control::Phrase)->setText("ISO >= high");
    control<QCheckBox>(Control::CompareValues)->setChecked(true);
    control<QPushButton>(Control::StartFinding)->click();

    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text,
              "Compare values: expected a number or a date after '>=' at position 5: use ~ for text, as in Make ~ Canon.");
    EXPECT_FALSE(window->search().inProgress());
    // The planted row is still the only one, so the refusal came before any clearing.
    EXPECT_EQ(window->results().rows(), 1);
    EXPECT_EQ(control<QPushButton>(Control::StartFinding)->text(), "Start Finding");
}

} // namespace
