// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlTable.h"

#include "InputListActions.h"
#include "MainWindow.h"
#include "ResultsActions.h"
#include "SearchController.h"

#include <QCoreApplication>
#include <cmath>

namespace glim {

namespace {

using enum Control;
using K = ControlKind;
using H = HoverPointer;

const char InputListTip[] = QT_TRANSLATE_NOOP(
    "glim::ControlTable", "Drag and drop files here. Double-click item to remove it. Move | line to "
                          "right and out of window to reveal full names.");
const char ResultsListTip[] = QT_TRANSLATE_NOOP(
    "glim::ControlTable",
    "Double-click item to remove it. Move | line to right and out of window to reveal full names.");
// The short captions that make room for five boxes, in full.
const char RegexTip[] = QT_TRANSLATE_NOOP("glim::ControlTable", "Regular expression");
//: The examples after the colon are typed as they stand: keep them in English
const char CompareTip[] = QT_TRANSLATE_NOOP(
    "glim::ControlTable",
    "Compare values: ISO >= 800; Focal Length 100..200; Make ~ Canon | Make ~ Nikon; no Copyright");

// The tab indexes are the order Tab walks. The object names are the ones skins address; the
// controls of the first window keep the numbered names skins were written for, the later ones are
// named by what they are.
// clang-format off
const ControlRow Rows[] = {
    //: Button caption; the control is 520 pixels wide: keep it within that
    {Help,                       "PushButton12", K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Help"),                                 {},          {120,  120,  7800, 405},  19, H::Hand,
     [](MainWindow& w) { w.showHelp(); },                                   "PushButton12_Click", nullptr},
    {InputList,                  "ListView1",    K::List,             "",                                                                              {},          {120,  630,  7800, 1815}, 0,  H::Arrow,     nullptr, "", InputListTip},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {AddImageFiles,              "PushButton3",  K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Add Image File(s)"),                    {},          {120,  2530, 3840, 405},  2,  H::Hand,
     [](MainWindow& w) { w.inputList().addImageFiles(); },                  "PushButton3_Click", nullptr},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {AddFolderOfImages,          "PushButton4",  K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Add All Image File(s) In Folder"),      {},          {4080, 2530, 3840, 405},  8,  H::Hand,
     [](MainWindow& w) { w.inputList().addFolderOfImages(); },              "PushButton4_Click", nullptr},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {ClearList,                  "PushButton7",  K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Clear List"),                           {},          {120,  3040, 3840, 405},  9,  H::Hand,
     [](MainWindow& w) { w.inputList().clearList(); },                      "PushButton7_Click", nullptr},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {LoadSampleFiles,            "PushButton13", K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Load Sample/Example Files"),            {},          {4080, 3040, 3840, 405},  20, H::Hand,
     [](MainWindow& w) { w.inputList().loadSampleFiles(); },                "PushButton13_Click", nullptr},
    //: Frame title; the control is 520 pixels wide: keep it within that
    {MatchOption,                "Frame1",       K::Frame,            QT_TRANSLATE_NOOP("glim::ControlTable", "Match Option"),                         {},          {120,  3495, 7800, 705},  10, H::Arrow,     nullptr, "", nullptr},
    //: Check box caption; the control is 96 pixels wide: keep it within that
    {MatchCase,                  "Check4",       K::CheckBox,         QT_TRANSLATE_NOOP("glim::ControlTable", "Match case"),                           MatchOption, {240,  300,  1440, 255},  12, H::Unchanged,
     [](MainWindow& w) { w.rememberOption(MatchCase); },                    "Check4_Click", nullptr},
    //: Check box caption; the control is 96 pixels wide: keep it within that
    {WholeWord,                  "WholeWordBox", K::CheckBox,         QT_TRANSLATE_NOOP("glim::ControlTable", "Whole word"),                           MatchOption, {1800, 300,  1440, 255},  13, H::Unchanged,
     [](MainWindow& w) { w.rememberOption(WholeWord); },                    "RememberWholeWord", nullptr},
    //: Check box caption; the control is 96 pixels wide: keep it within that
    {RegularExpression,          "RegularExpressionBox", K::CheckBox, QT_TRANSLATE_NOOP("glim::ControlTable", "Regex"),                                MatchOption, {3270, 300,  1440, 255},  14, H::Unchanged,
     [](MainWindow& w) { w.rememberOption(RegularExpression); },            "RememberRegularExpression", RegexTip},
    //: Check box caption; the control is 96 pixels wide: keep it within that
    {AllTags,                    "AllTagsBox",   K::CheckBox,         QT_TRANSLATE_NOOP("glim::ControlTable", "All tags"),                             MatchOption, {4740, 300,  1440, 255},  15, H::Unchanged,
     [](MainWindow& w) { w.rememberOption(AllTags); },                      "RememberAllTags", nullptr},
    //: Check box caption; the control is 96 pixels wide: keep it within that
    {CompareValues,              "compareValuesBox", K::CheckBox,     QT_TRANSLATE_NOOP("glim::ControlTable", "Compare"),                              MatchOption, {6210, 300,  1440, 255},  16, H::Unchanged,
     [](MainWindow& w) { w.rememberOption(CompareValues); w.greyOptionsThatDoNotApply(); }, "RememberCompareValues", CompareTip},
    //: Frame title; the control is 520 pixels wide: keep it within that
    {SearchFor,                  "Frame2",       K::Frame,            QT_TRANSLATE_NOOP("glim::ControlTable", "Search For This Text Within Metadata"), {},          {120,  4260, 7800, 790},  11, H::Arrow,     nullptr, "", nullptr},
    {Phrase,                     "Text1",        K::LineEdit,         "",                                                                              SearchFor,   {240,  300,  7320, 345},  17, H::Arrow,     nullptr, "", nullptr},
    //: Button caption; the control is 520 pixels wide: keep it within that
    {StartFinding,               "PushButton1",  K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Start Finding"),                        {},          {120,  5170, 7800, 405},  3,  H::Hand,
     [](MainWindow& w) { w.search().startOrStop(); },                       "PushButton1_Click", nullptr},
    {ResultsList,                "ListView2",    K::List,             "",                                                                              {},          {120,  5685, 7800, 1815}, 1,  H::Arrow,     nullptr, "", ResultsListTip},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {OpenSelectedFile,           "PushButton15", K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Open Selected File"),                   {},          {120,  7590, 3840, 405},  23, H::Hand,
     [](MainWindow& w) { w.resultsActions().openSelectedFile(); },          "PushButton15_Click", nullptr},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {OpenAllFiles,               "PushButton16", K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Open All Files"),                       {},          {4080, 7590, 3840, 405},  24, H::Hand,
     [](MainWindow& w) { w.resultsActions().openAllFiles(); },              "PushButton16_Click", nullptr},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {SaveResultsAsText,          "PushButton2",  K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Save Results As Text File"),            {},          {120,  8100, 3840, 405},  4,  H::Hand,
     [](MainWindow& w) { w.resultsActions().saveResultsAsText(); },         "PushButton2_Click", nullptr},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {SaveResultsAsSpreadsheet,   "PushButton14", K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Save Results As Excel File"),           {},          {4080, 8100, 3840, 405},  22, H::Hand,
     [](MainWindow& w) { w.resultsActions().saveResultsAsSpreadsheet(); }, "PushButton14_Click", nullptr},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {CopyResults,                "PushButton8",  K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Copy Results To Clipboard"),            {},          {120,  8610, 3840, 405},  18, H::Hand,
     [](MainWindow& w) { w.resultsActions().copyResultsToClipboard(); },    "PushButton8_Click", nullptr},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {ClearResults,               "PushButton6",  K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Clear Results"),                        {},          {4080, 8610, 3840, 405},  5,  H::Hand,
     [](MainWindow& w) { w.resultsActions().clearResults(); },              "PushButton6_Click", nullptr},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {RemoveResultsContaining,    "PushButton17", K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Remove Results Containing X"),          {},          {120,  9120, 3840, 405},  6,  H::Hand,
     [](MainWindow& w) { w.resultsActions().removeResultsContaining(); },   "PushButton17_Click", nullptr},
    //: Button caption; the control is 256 pixels wide: keep it within that
    {RemoveResultsNotContaining, "PushButton11", K::Button,           QT_TRANSLATE_NOOP("glim::ControlTable", "Remove Results Not Containing X"),      {},          {4080, 9120, 3840, 405},  7,  H::Hand,
     [](MainWindow& w) { w.resultsActions().removeResultsNotContaining(); },"PushButton11_Click", nullptr},
    {Progress,                   "ProgressBar1", K::ProgressBar,      "",                                                                              {},          {120,  9640, 7800, 405},  21, H::Unchanged, nullptr, "", nullptr},
};
// clang-format on

} // namespace

std::span<const ControlRow> ControlTable() {
    return Rows;
}

const ControlRow& RowOf(Control id) {
    for (const ControlRow& row : Rows) {
        if (row.id == id)
            return row;
    }
    Q_UNREACHABLE();
}

const ControlRow* RowNamed(const QString& objectName) {
    for (const ControlRow& row : Rows) {
        if (objectName == QLatin1String(row.objectName))
            return &row;
    }
    return nullptr;
}

QString CaptionOf(const ControlRow& row) {
    return *row.caption ? QCoreApplication::translate("glim::ControlTable", row.caption) : QString();
}

QString ToolTipOf(const ControlRow& row) {
    return row.toolTip ? QCoreApplication::translate("glim::ControlTable", row.toolTip) : QString();
}

int TwipsToPixels(int twips) {
    return int(std::lround(twips / 15.0));
}

} // namespace glim
