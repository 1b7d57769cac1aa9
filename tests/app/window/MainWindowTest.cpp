// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/GuardedApplication.h"
#include "app/window/controls/LiteralProgressBar.h"
#include "app/window/controls/OutlineContrastStyle.h"
#include "common/RuntimeError.h"
#include "filelist/FileListModel.h"
#include "results/ResultsModel.h"
#include "support/Fixtures.h"
#include "support/Permissions.h"
#include "support/Situation.h"
#include "support/WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QTreeView>
#include <cmath>
#include <cstring>
#include <stdexcept>

using namespace glim;
using glim::test::WindowFixture;

namespace {

// What the user sees of each control, by the object name skins address it by.
struct ExpectedControl {
    const char* name;
    QRect geometry; // pixels, relative to the window or the enclosing frame
    const char* caption;
    // The value the control's "tabIndex" property must hold. Among focusable controls it also
    // fixes the order in which Tab walks them, lowest first.
    int tabIndex;
    HoverPointer hover; // what the window's pointer becomes over it
};

using H = HoverPointer;

// clang-format off
const ExpectedControl Expected[] = {
    {"PushButton12", {8, 8, 520, 27},    "Help",                             19, H::Hand},
    {"ListView1",    {8, 42, 520, 121},  "",                                 0,  H::Arrow},
    {"PushButton3",  {8, 169, 256, 27},  "Add Image File(s)",                2,  H::Hand},
    {"PushButton4",  {272, 169, 256, 27},"Add All Image File(s) In Folder",  8,  H::Hand},
    {"PushButton7",  {8, 203, 256, 27},  "Clear List",                       9,  H::Hand},
    {"PushButton13", {272, 203, 256, 27},"Load Sample/Example Files",        20, H::Hand},
    {"Frame1",       {8, 233, 520, 47},  "Match Option",                     10, H::Arrow},
    {"Check4",       {16, 20, 96, 17},   "Match case",                       12, H::Unchanged},
    {"WholeWordBox", {120, 20, 96, 17},  "Whole word",                       13, H::Unchanged},
    {"RegularExpressionBox", {218, 20, 96, 17}, "Regex",                     14, H::Unchanged},
    {"AllTagsBox",   {316, 20, 96, 17},  "All tags",                         15, H::Unchanged},
    {"compareValuesBox", {414, 20, 96, 17}, "Compare",                       16, H::Unchanged},
    {"Frame2",       {8, 284, 520, 53},  "Search For This Text Within Metadata", 11, H::Arrow},
    {"Text1",        {16, 20, 488, 23},  "",                                 17, H::Arrow},
    {"PushButton1",  {8, 345, 520, 27},  "Start Finding",                    3,  H::Hand},
    {"ListView2",    {8, 379, 520, 121}, "",                                 1,  H::Arrow},
    {"PushButton15", {8, 506, 256, 27},  "Open Selected File",               23, H::Hand},
    {"PushButton16", {272, 506, 256, 27},"Open All Files",                   24, H::Hand},
    {"PushButton2",  {8, 540, 256, 27},  "Save Results As Text File",        4,  H::Hand},
    {"PushButton14", {272, 540, 256, 27},"Save Results As Excel File",       22, H::Hand},
    {"PushButton8",  {8, 574, 256, 27},  "Copy Results To Clipboard",        18, H::Hand},
    {"PushButton6",  {272, 574, 256, 27},"Clear Results",                    5,  H::Hand},
    {"PushButton17", {8, 608, 256, 27},  "Remove Results Containing X",      6,  H::Hand},
    {"PushButton11", {272, 608, 256, 27},"Remove Results Not Containing X",  7,  H::Hand},
    {"ProgressBar1", {8, 643, 520, 27},  "",                                 21, H::Unchanged},
};
// clang-format on

const ExpectedControl* expectedFor(const char* name) {
    // Linear search by object name with strcmp; the first row with that name wins. A name the
    // table lacks gives nullptr, which every caller asserts against.
    for (const ExpectedControl& e : Expected) {
        if (std::strcmp(e.name, name) == 0)
            return &e;
    }
    return nullptr;
}

// Layout checks against the Expected table, each on a window made by start().
class MainWindowLayout : public WindowFixture {};

TEST_F(MainWindowLayout, EveryControlAtItsPlaceWithItsCaptionAndTabOrder) {
    MainWindow& form = start();
    // The window is built from its control table: every row makes a control the user sees as
    // expected, and every expected control has its row.
    std::vector<std::pair<int, QWidget*>> focusable;
    // Equal sizes, plus a match in Expected for every row, tie the two tables together. A control
    // added to only one table fails here or at the lookup below.
    ASSERT_EQ(ControlTable().size(), std::size(Expected));
    for (const ControlRow& row : ControlTable()) {
        SCOPED_TRACE(row.objectName);
        const ExpectedControl* expected = expectedFor(row.objectName);
        ASSERT_NE(expected, nullptr);
        // Skins address the controls by these names.
        auto* w = form.findChild<QWidget*>(row.objectName);
        ASSERT_NE(w, nullptr);
        // The widget found by object name must be the very one the window hands out by id, so
        // skins and code address the same control.
        EXPECT_EQ(w, form.control<QWidget>(row.id));
        EXPECT_EQ(w->geometry(), expected->geometry);
        EXPECT_EQ(test::CaptionShown(w), QString::fromUtf8(expected->caption));
        EXPECT_EQ(w->property("tabIndex").toInt(), expected->tabIndex);
        // Controls with NoFocus, which Tab never reaches, stay out of the walk check; their tab
        // index is still compared above.
        if (w->focusPolicy() != Qt::NoFocus)
            focusable.emplace_back(expected->tabIndex, w);
    }
    // Tab walks the focusable controls in the order of their tab indexes.
    std::sort(focusable.begin(), focusable.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // The walk starts at the focusable control with the lowest tab index, so this needs at least
    // one focusable control.
    QWidget* w = focusable.front().second;
    std::vector<QWidget*> walked;
    // Follows nextInFocusChain and records only controls from the table. The guard of 200 steps
    // ends the loop if the chain cycles without reaching all of them. A widget met twice is
    // recorded twice, so walked can reach full size with a repeat and then fail the order check.
    for (int guard = 0; guard < 200 && walked.size() < focusable.size(); ++guard) {
        if (std::any_of(focusable.begin(), focusable.end(), [&](auto& p) { return p.second == w; }))
            walked.push_back(w);
        w = w->nextInFocusChain();
    }
    ASSERT_EQ(walked.size(), focusable.size());
    // Position i of the walk must hold the control with the i-th smallest tab index; the streamed
    // i names the first position that differs.
    for (size_t i = 0; i < walked.size(); ++i)
        EXPECT_EQ(walked[i], focusable[i].second) << i;

    // The window is 536 by 678 pixels. Equal minimum and maximum sizes make it non-resizable, and
    // it offers minimising but no maximise button.
    EXPECT_EQ(form.size(), QSize(536, 678));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.windowTitle(), "Glimmerine");
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
}

// The look without a skin: white backgrounds, a bold 9-point window font with a larger Start
// Finding button, the lists' tooltips, headers and column widths, and the idle progress bar.
TEST_F(MainWindowLayout, LookFontsTooltipsColumnsAndIdleBar) {
    MainWindow& form = start();
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::white));
    // Frames and check boxes carry their own palettes, so each must be white too, not only the
    // window behind them.
    for (Control id : {Control::MatchOption, Control::SearchFor, Control::MatchCase, Control::WholeWord,
                       Control::RegularExpression, Control::AllTags, Control::CompareValues}) {
        EXPECT_EQ(control<QWidget>(id)->palette().color(QPalette::Window), QColor(Qt::white))
            << RowOf(id).objectName;
    }
    EXPECT_EQ(form.font().family(), "Arial");
    EXPECT_TRUE(form.font().bold());
    EXPECT_EQ(form.font().pointSizeF(), 9.0);
    EXPECT_EQ(control<QPushButton>(Control::StartFinding)->font().pointSizeF(), 11.25);
    EXPECT_EQ(control<QTreeView>(Control::InputList)->font().pointSizeF(), 9.0);

    auto* inputList = control<QTreeView>(Control::InputList);
    auto* resultsList = control<QTreeView>(Control::ResultsList);
    EXPECT_EQ(inputList->toolTip(),
              "Drag and drop files here. Double-click item to remove it. Move | line to "
              "right and out of window to reveal full names.");
    EXPECT_EQ(resultsList->toolTip(),
              "Double-click item to remove it. Move | line to right and out of window to reveal full names.");
    EXPECT_EQ(inputList->model()->headerData(0, Qt::Horizontal).toString(), "Image(s)");
    // The input list's single column is 487 pixels wide; below, the results list's three columns
    // are 220, 133 and 133.
    EXPECT_EQ(inputList->columnWidth(0), 487);
    const QStringList headers = {"Image", "Metadata Tag", "Value"};
    const int widths[] = {220, 133, 133};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(resultsList->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
        EXPECT_EQ(resultsList->columnWidth(c), widths[c]);
    }
    // The idle bar shows "Progress Bar" at a value of 0 within 0 to 100.
    auto* bar = control<QProgressBar>(Control::Progress);
    EXPECT_EQ(bar->text(), "Progress Bar");
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_TRUE(control<QLineEdit>(Control::Phrase)->text().isEmpty());
    EXPECT_EQ(form.applicationTitle(), "Glimmerine");
}

TEST_F(MainWindowLayout, MatchOptionBoxesFitTheirCaptionsSpacedEvenly) {
    start();
    const Control boxes[] = {Control::MatchCase, Control::WholeWord, Control::RegularExpression,
                             Control::AllTags, Control::CompareValues};
    for (Control id : boxes) {
        auto* box = control<QCheckBox>(id);
        // A size hint wider than the box would clip its caption, so each box must be at least as
        // wide as its hint.
        EXPECT_LE(box->sizeHint().width(), box->width())
            << RowOf(id).objectName << " wants " << box->sizeHint().width();
    }
    // The four after "Match case" stand at equal steps, the last one inside the frame.
    const int step =
        control<QWidget>(Control::RegularExpression)->x() - control<QWidget>(Control::WholeWord)->x();
    // With the table's places 120, 218, 316 and 414, the step is 98. The last box ends at 414 + 96
    // - 1 = 509, inside the 520-pixel frame.
    EXPECT_EQ(control<QWidget>(Control::AllTags)->x() - control<QWidget>(Control::RegularExpression)->x(),
              step);
    EXPECT_EQ(control<QWidget>(Control::CompareValues)->x() - control<QWidget>(Control::AllTags)->x(), step);
    EXPECT_LE(control<QWidget>(Control::CompareValues)->geometry().right(),
              control<QWidget>(Control::MatchOption)->width());
    EXPECT_EQ(control<QWidget>(Control::RegularExpression)->toolTip(), "Regular expression");
    EXPECT_EQ(control<QWidget>(Control::CompareValues)->toolTip(),
              "Compare values: ISO >= 800; Focal Length 100..200; Make ~ Canon | Make ~ Nikon; no Copyright");
}

// A name without a blank comes back whole. The long name loses four words, not just its last one,
// so the cut point is not simply the name's last blank.
TEST(ApplicationTitle, CutAtTheLastBlankNeverEmpty) {
    EXPECT_EQ(ApplicationTitleFor("Glimmerine"), "Glimmerine");
    EXPECT_EQ(ApplicationTitleFor("Glimmerine Metadata Finder"), "Glimmerine Metadata");
    EXPECT_EQ(ApplicationTitleFor("An exceedingly long product name that goes on and on"),
              "An exceedingly long product name that");
}

class MainWindowBehaviour : public WindowFixture {};

// Help shows exactly one box through the fake boxes. The text is compared byte for byte, so the
// separators matter: two carriage returns between the first paragraphs, and two CR LF pairs before
// the last.
TEST_F(MainWindowBehaviour, HelpTextByteForByte) {
    start();
    QTest::mouseClick(control<QPushButton>(Control::Help), Qt::LeftButton);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    // clang-format off
    const QString expected = QString::fromUtf8(
        "Metadata is information stored in almost any type of file. It can include your name, "
            "your company or organization's name, the name of your computer, the name of the network "
            "server or drive where you saved the file, personalized comments and the names and times "
            "of previous document authors, revisions, or versions."
        "\r\r"
        "Metadata for files can be viewed by right-clicking the file in your file manager and clicking 'Properties'."
        "\r\r"
        "Sometimes this software cannot search long numeric values. For example, when searching the "
            "Altitude metadata of an image, 352.676 will succeed but 352.6765140 will fail. Therefore, "
            "please try reducing your length/precision if you are not getting the results you want."
        "\r\n\r\n"
        "Questions? Please contact Team Tarnwick at https://www.tarnwick.example/contact");
    // clang-format on
    EXPECT_EQ(fakes.boxes.shown[0].text, expected);
    // The box's title is the program's name, and the box has no icon.
    EXPECT_EQ(fakes.boxes.shown[0].title, "Glimmerine");
    EXPECT_EQ(fakes.boxes.shown[0].icon, MessageBoxes::Icon::None);
}

// Clicking writes "1" under the key Check4 at once. The second start() builds a new window, which
// reads the value back and shows the box ticked.
TEST_F(MainWindowBehaviour, MatchCaseSurvivesARestart) {
    start();
    EXPECT_FALSE(control<QCheckBox>(Control::MatchCase)->isChecked());
    control<QCheckBox>(Control::MatchCase)->click();
    EXPECT_EQ(settings->read(AppName, SectionName, "Check4", 0), "1");

    start();
    EXPECT_TRUE(control<QCheckBox>(Control::MatchCase)->isChecked());
    // setChecked emits no clicked signal, yet "0" is stored, so saving follows every change of
    // state, not only clicks.
    control<QCheckBox>(Control::MatchCase)->setChecked(false);
    EXPECT_EQ(settings->read(AppName, SectionName, "Check4", 0), "0");
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

struct StoredMatchCase {
    const char* situation;
    const char* stored;
    Qt::CheckState state;
    const char* error; // description in the start-up error box, or nullptr for none
};

class StoredMatchCaseTest : public WindowFixture, public ::testing::WithParamInterface<StoredMatchCase> {};

// Writes the raw stored value before start-up. Per the rows, "1" and "1.0" tick the box and "2"
// greys it. "yes", "70000" and "3" leave it unticked, and each raises exactly one Application
// Error box whose text begins with the error's name and the start-up location.
TEST_P(StoredMatchCaseTest, SetsTheBoxOrIsReportedAndStartUpGoesOn) {
    const StoredMatchCase& c = GetParam();
    settings->write(AppName, SectionName, "Check4", c.stored);
    start();
    EXPECT_EQ(control<QCheckBox>(Control::MatchCase)->checkState(), c.state);
    if (c.error) {
        ASSERT_EQ(fakes.boxes.shown.size(), 1u);
        EXPECT_TRUE(fakes.boxes.shown[0].text.startsWith(
            QString::fromUtf8(c.error) + "\r\nin Vellisar2021/08/31.Form1.Form_Load at line 190"))
            << fakes.boxes.shown[0].text.toStdString();
        EXPECT_EQ(fakes.boxes.shown[0].title, "Application Error");
    } else {
        EXPECT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.texts().join("|").toStdString();
    }
    // The input list still gets its header, so start-up went on past the failed value.
    EXPECT_EQ(inputListHeader(), "Image(s)");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, StoredMatchCaseTest, ::testing::Values(
    StoredMatchCase{"ticked",                 "1",     Qt::Checked,          nullptr},
    StoredMatchCase{"ticked written as 1.0",  "1.0",   Qt::Checked,          nullptr},
    StoredMatchCase{"grey",                   "2",     Qt::PartiallyChecked, nullptr},
    StoredMatchCase{"not a number",           "yes",   Qt::Unchecked,        "Type mismatch"},
    StoredMatchCase{"too large for the type", "70000", Qt::Unchecked,        "Overflow"},
    StoredMatchCase{"a number of no state",   "3",     Qt::Unchecked,        "Invalid property value"}),
    test::SituationName());
// clang-format on

TEST_F(MainWindowBehaviour, ClicksOnAGreyMatchCaseOnlyTickAndUntick) {
    // A stored "2" makes the box start grey.
    settings->write(AppName, SectionName, "Check4", "2");
    start();
    auto* box = control<QCheckBox>(Control::MatchCase);
    ASSERT_EQ(box->checkState(), Qt::PartiallyChecked);
    QStringList stored;
    // Four clicks near the indicator's left edge go from grey to unticked and then alternate,
    // never back to grey. Each click stores its new state, which gives 0, 1, 0, 1.
    for (int click = 0; click < 4; ++click) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_NE(box->checkState(), Qt::PartiallyChecked) << click;
        stored << settings->read(AppName, SectionName, "Check4", 0);
    }
    EXPECT_EQ(stored, (QStringList{"0", "1", "0", "1"}));
    // After four clicks the box is ticked, and Space unticks it just as a click would.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
}

TEST_F(MainWindowBehaviour, MatchCaseThatCannotBeSavedIsReportedAndTheProgramGoesOn) {
    // A settings file that is a folder can be neither read nor written.
    ASSERT_TRUE(QDir(configDir.path()).mkdir("Tarnwick.ini"));
    start();
    // Counts the boxes start-up raised, so that only the box raised by the click is checked below.
    const size_t atStart = fakes.boxes.shown.size();
    auto* box = control<QCheckBox>(Control::MatchCase);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_TRUE(box->isChecked());
    // The click still ticks the box, and the failed save adds one exclamation box naming the
    // settings path and the click's location.
    ASSERT_EQ(fakes.boxes.shown.size(), atStart + 1);
    EXPECT_TRUE(fakes.boxes.shown.back().text.startsWith(
        "The setting Check4 could not be saved in " + settings->filePath(AppName) +
        "\r\nin Vellisar2021/08/31.Form1.Check4_Click at line 100"))
        << fakes.boxes.shown.back().text.toStdString();
    EXPECT_EQ(fakes.boxes.shown.back().icon, MessageBoxes::Icon::Exclamation);
}

TEST_F(MainWindowBehaviour, DamagedSettingsFileIsKeptAsideAndSaidOnce) {
    // The section header has no closing bracket, and start-up must treat the file as damaged.
    test::writeFile(settings->filePath(AppName), "[Glimmerine\nCheck4=1\n");
    start();
    const QString ini = settings->filePath(AppName);
    // One box without an icon says the defaults apply and where the damaged copy was kept. Match
    // case starts unticked despite the Check4=1 in the file.
    ASSERT_EQ(fakes.boxes.shown.size(), 1u) << fakes.boxes.texts().join("|").toStdString();
    EXPECT_EQ(fakes.boxes.shown[0].text, "The settings file " + ini +
                                             " could not be read, so Glimmerine starts with its default "
                                             "settings. The damaged file was kept as " +
                                             ini + ".damaged.");
    EXPECT_EQ(fakes.boxes.shown[0].icon, MessageBoxes::Icon::None);
    EXPECT_EQ(fakes.boxes.shown[0].title, "Glimmerine");
    EXPECT_FALSE(control<QCheckBox>(Control::MatchCase)->isChecked());
    EXPECT_TRUE(QFileInfo::exists(ini + ".damaged"));

    // The fake boxes keep their list across starts. The count staying at 1 shows that the second
    // start finds nothing left to report.
    start();
    EXPECT_EQ(fakes.boxes.shown.size(), 1u);
}

// Exceptions are caught before they reach Qt's frames, which do not clean up when one passes:
// at a connected handler (a button's click) and at the dispatch of an event to our own object.
TEST(EventDispatch, AnExceptionLeavingAHandlerShowsTheErrorBoxAndTheProgramGoesOn) {
    // No fixture here: the test reaches the application object and needs it to be a
    // GuardedApplication.
    auto* app = dynamic_cast<GuardedApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    test::FakeMessageBoxes boxes;
    // Error boxes go to a local fake. It is detached further down, before the fake leaves scope.
    app->setErrorBoxes(&boxes);
    QPushButton button("Throw");
    int clicks = 0;
    // Each click runs the wrapped handler, which throws. Both clicks count and both raise a box,
    // so the connection outlives the first exception.
    QObject::connect(&button, &QPushButton::clicked, guardedHandler([&] {
        ++clicks;
        throw RuntimeError("Object variable or With block variable not set", 91);
    }));
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);

    // A QObject whose event() throws a standard exception for the User event type. The exception
    // meets the guard at event dispatch, not at a connected handler.
    struct Thrower : QObject {
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User)
                throw std::runtime_error("Out of memory");
            return QObject::event(e);
        }
    } thrower;
    QEvent event(QEvent::User);
    // sendEvent still returns true after the throw, so the guard reports the event as handled.
    EXPECT_TRUE(QCoreApplication::sendEvent(&thrower, &event));
    app->setErrorBoxes(nullptr);

    EXPECT_EQ(clicks, 2);
    // Three boxes: the two click errors, each with its message and the dispatch location, then the
    // standard exception's text.
    ASSERT_EQ(boxes.shown.size(), 3u);
    for (int i : {0, 1})
        EXPECT_TRUE(boxes.shown[i].text.startsWith("Object variable or With block variable not set\r\n"
                                                   "in Vellisar2021/08/31.Main.DispatchEvent at line 100"))
            << boxes.shown[i].text.toStdString();
    EXPECT_TRUE(boxes.shown[2].text.startsWith("Out of memory\r\nin Vellisar2021/08/31.Main.DispatchEvent"))
        << boxes.shown[2].text.toStdString();
    EXPECT_EQ(boxes.shown[0].title, "Application Error");
}

// Focus must start on the input list; were it on a push button, Space would press that button.
TEST_F(MainWindowBehaviour, FocusStartsOnTheInputListSoSpaceOpensNothing) {
    MainWindow& form = start();
    EXPECT_EQ(form.focusWidget(), control<QWidget>(Control::InputList));
    form.show();
    // The window is shown and activated so the key goes to the application's real focus widget,
    // not only to the window's own.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(Control::InputList));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.texts().join("|").toStdString();
}

TEST_F(MainWindowBehaviour, WindowFramesAndCheckBoxLookWhiteWithoutASkin) {
    MainWindow& form = start();
    // grab() paints the window into an image. Each spot is mapped from its widget into window
    // coordinates before its pixel is read.
    const QImage image = form.grab().toImage();
    auto* frame1 = control<QWidget>(Control::MatchOption);
    auto* frame2 = control<QWidget>(Control::SearchFor);
    auto* box = control<QWidget>(Control::MatchCase);
    struct Spot {
        const char* where;
        QPoint point;
    };
    // Points of bare background: right of the caption of the check box, inside the frames away
    // from their borders and children, and the window's own margin.
    const Spot spots[] = {
        {"window", {3, 3}},
        {"window between controls", {530, 240}},
        {"check box", box->mapTo(&form, QPoint(box->width() - 2, box->height() / 2))},
        {"check box bottom", box->mapTo(&form, QPoint(box->width() - 4, box->height() - 1))},
        {"frame 1 inside", frame1->mapTo(&form, QPoint(frame1->width() - 30, frame1->height() - 10))},
        {"frame 1 under the box", frame1->mapTo(&form, QPoint(200, frame1->height() - 6))},
        {"frame 2 inside", frame2->mapTo(&form, QPoint(frame2->width() - 10, frame2->height() - 6))},
    };
    // Worked spot: (530, 240) lies right of every control, since they all end at x = 527, at the
    // height of the Match Option frame.
    for (const Spot& spot : spots)
        EXPECT_EQ(QColor(image.pixel(spot.point)), QColor(Qt::white)) << spot.where;
}

TEST_F(MainWindowBehaviour, SkinThatQtCannotParseIsReportedAndNotApplied) {
    // The sheet lacks its closing brace. One box reports the load failure at the start-up
    // location, the window keeps no style sheet, and start-up goes on with the list header set.
    QDir(programDir.path()).mkpath("x");
    test::writeFile(programDir.filePath("x/o.cjs"), "QPushButton { color: #123456; ");
    MainWindow& form = start();
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_TRUE(fakes.boxes.shown[0].text.contains("could not be loaded"));
    EXPECT_TRUE(fakes.boxes.shown[0].text.contains("Form1.Form_Load at line 100"));
    EXPECT_TRUE(form.styleSheet().isEmpty());
    EXPECT_EQ(inputListHeader(), "Image(s)");
}

TEST_F(MainWindowBehaviour, ProgressBarShowsFileNamesWithPercentSignsLiterally) {
    QTemporaryDir images;
    // Each name holds percent sequences that a progress bar's format would otherwise replace;
    // there %v, %p and %m stand for the value, the percentage and the maximum.
    const QStringList names = {"a%v.jpg", "50%.jpg", "%p%m%%.jpg"};
    for (const QString& name : names)
        test::makeImage(images.filePath(name));
    start();
    for (const QString& name : names)
        window->fileList().append(images.filePath(name));
    auto* bar = control<QProgressBar>(Control::Progress);
    QStringList shown;
    // At every value change, records the text the bar's style option carries, which is the text
    // that gets painted.
    QObject::connect(bar, &QProgressBar::valueChanged, [&] {
        // What the style paints is the text of the bar's style option.
        struct Probe : LiteralProgressBar {
            // Reaches the protected member through a member pointer, on the bar as it is.
            static void styleOptionOf(const QProgressBar* bar, QStyleOptionProgressBar* option) {
                (bar->*&Probe::initStyleOption)(option);
            }
        };
        QStyleOptionProgressBar option;
        Probe::styleOptionOf(bar, &option);
        shown << option.text;
    });
    // No file holds this phrase, so the search runs over all three files and finds nothing.
    control<QLineEdit>(Control::Phrase)->setText("no such text anywhere");
    control<QPushButton>(Control::StartFinding)->click();
    // waitForSearch must report that the run finished before the recorded texts are compared.
    ASSERT_TRUE(waitForSearch());
    // The text is set just after the value, so each value shows the text of the file before.
    EXPECT_EQ(shown, (QStringList{"Progress Bar", "Processing: a%v.jpg", "Processing: 50%.jpg",
                                  "Processing: %p%m%%.jpg"}))
        << shown.join("|").toStdString();
}

// Each start draws one fraction. 0.061 opens the home page once; 0.07 and 0.0 open nothing, so the
// count stays at 1. Three starts make three seeds.
TEST_F(MainWindowBehaviour, HomePageOpensOnlyOnTheSeventhOfAHundred) {
    fakes.random.fractions = {0.061};
    start();
    EXPECT_EQ(fakes.desktop.openedAddresses, QStringList{HomePageAddress});
    fakes.random.fractions = {0.07};
    start();
    fakes.random.fractions = {0.0};
    start();
    EXPECT_EQ(fakes.desktop.openedAddresses.size(), 1);
    EXPECT_EQ(fakes.random.seeds, 3);
}

// Closing the window calls the end-program hook exactly once.
TEST_F(MainWindowBehaviour, ClosingEndsTheProgram) {
    MainWindow& form = start();
    form.close();
    EXPECT_EQ(endProgramCalls, 1);
}

// pointerMovedOver takes an object name. A Hand control (PushButton4) sets the custom pointer and
// an Arrow control (ListView2) the default one; Check4 keeps whatever pointer was set before it.
TEST_F(MainWindowBehaviour, HoverPointerRules) {
    MainWindow& form = start();
    form.pointerMovedOver("PushButton4");
    EXPECT_EQ(form.mousePointer(), WindowPointer::Custom);
    // Without a hand pointer file the custom pointer shows as the arrow.
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    form.pointerMovedOver("ListView2");
    EXPECT_EQ(form.mousePointer(), WindowPointer::Default);
    form.pointerMovedOver("PushButton12");
    form.pointerMovedOver("Check4"); // no hover handler of its own: the pointer stays
    EXPECT_EQ(form.mousePointer(), WindowPointer::Custom);
    form.pointerMovedOver("Frame2");
    EXPECT_EQ(form.mousePointer(), WindowPointer::Default);

    // While the hourglass is set, hovering a button keeps it, and the wait shape shows over the
    // input list too.
    form.setMousePointer(WindowPointer::Hourglass);
    form.pointerMovedOver("PushButton1");
    EXPECT_EQ(form.mousePointer(), WindowPointer::Hourglass);
    EXPECT_EQ(control<QTreeView>(Control::InputList)->cursor().shape(), Qt::WaitCursor);

    // A real move over a button goes through the same handler.
    form.setMousePointer(WindowPointer::Default);
    form.show();
    // A synthetic move at (20, 10), sent to Add Image File(s), checks the route a real event
    // takes, not only pointerMovedOver.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), QPointF(20, 10), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(control<QPushButton>(Control::AddImageFiles), &move);
    EXPECT_EQ(form.mousePointer(), WindowPointer::Custom);
}

TEST_F(MainWindowBehaviour, EveryControlIsWiredToItsHoverPointer) {
    MainWindow& form = start();
    form.show();
    for (const ControlRow& row : ControlTable()) {
        SCOPED_TRACE(row.objectName);
        // Start from the pointer the move should change, so that a missing wire shows.
        const ExpectedControl* expected = expectedFor(row.objectName);
        ASSERT_NE(expected, nullptr);
        // Hand controls start from Default and all others from Custom, so each expected change
        // differs from the start. Hand ends on Custom, Arrow on Default, and Unchanged must stay
        // Custom.
        const WindowPointer before =
            expected->hover == HoverPointer::Hand ? WindowPointer::Default : WindowPointer::Custom;
        const WindowPointer after = expected->hover == HoverPointer::Hand    ? WindowPointer::Custom
                                    : expected->hover == HoverPointer::Arrow ? WindowPointer::Default
                                                                             : before;
        form.setMousePointer(before);
        QWidget* target = form.control<QWidget>(row.id);
        // A tree view takes its mouse events on its viewport, so the move is sent there.
        if (auto* list = qobject_cast<QTreeView*>(target))
            target = list->viewport();
        // The global position is mapped from the same local point (3, 3).
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), target->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        EXPECT_EQ(form.mousePointer(), after);
    }
}

TEST_F(MainWindowBehaviour, HandPointerFromTheProgramFolder) {
    // A 32x32 pointer written by Qt as an icon, with the hot spot patched in as a pointer file has it.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::black);
    const QString path = programDir.filePath("HAND-M.CUR");
    ASSERT_TRUE(image.save(path, "ICO"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray data = file.readAll();
    data[2] = 2;                // type: pointer
    data[10] = 9, data[11] = 0; // hot spot x
    data[12] = 3, data[13] = 0; // hot spot y
    file.seek(0);
    file.write(data);
    file.close();

    // The pointer file loads without a box. Hovering a Hand control then shows a bitmap pointer
    // with the patched hot spot (9, 3).
    MainWindow& form = start();
    EXPECT_TRUE(fakes.boxes.shown.empty()) << fakes.boxes.texts().join("|").toStdString();
    form.pointerMovedOver("PushButton1");
    EXPECT_EQ(form.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(form.cursor().hotSpot(), QPoint(9, 3));
}

TEST_F(MainWindowBehaviour, SkinFromTheProgramFolder) {
    QDir(programDir.path()).mkpath("x");
    // The skin text becomes the window's style sheet unchanged, and the window loses the white
    // background it has without a skin. The empty picture file beside it raises no box.
    test::writeFile(programDir.filePath("x/o.cjs"), "QPushButton { color: #123456; }");
    test::writeFile(programDir.filePath("glimmerine.png"), {});
    MainWindow& form = start();
    EXPECT_EQ(form.styleSheet(), "QPushButton { color: #123456; }");
    EXPECT_NE(form.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

TEST_F(MainWindowBehaviour, TheUsersOwnSkinComesBeforeTheProgramsOne) {
    QTemporaryDir userConfig;
    ASSERT_TRUE(userConfig.isValid());
    // Remembers whether XDG_CONFIG_HOME was set, and to what, so it can be restored or unset
    // afterwards.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(userConfig.path()));
    QDir(userConfig.path()).mkpath("glimmerine/x");
    test::writeFile(userConfig.filePath("glimmerine/x/o.cjs"), "QPushButton { color: #654321; }");
    QDir(programDir.path()).mkpath("x");
    test::writeFile(programDir.filePath("x/o.cjs"), "QPushButton { color: #123456; }");
    MainWindow& form = start();
    // Restored right after start(), the only step that reads it. The user's #654321 sheet must win
    // over the program folder's #123456.
    wasSet ? qputenv("XDG_CONFIG_HOME", before) : qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(form.styleSheet(), "QPushButton { color: #654321; }");
}

TEST_F(MainWindowBehaviour, SkinThatCannotBeReadIsReportedAndStartUpGoesOn) {
    QDir(programDir.path()).mkpath("x");
    test::writeFile(programDir.filePath("x/o.cjs"), "QWidget {}");
    // Empty permissions make the skin unreadable. The assertion checks that opening it really
    // fails here before the program is judged on it.
    QFile::setPermissions(programDir.filePath("x/o.cjs"), QFileDevice::Permissions());
    test::PermissionChecksApply checks;
    ASSERT_FALSE(QFile(programDir.filePath("x/o.cjs")).open(QIODevice::ReadOnly));
    // One box with the start-up location reports the unreadable skin, and start-up goes on.
    start();
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_TRUE(fakes.boxes.shown[0].text.contains("Form1.Form_Load at line 100"));
    EXPECT_EQ(inputListHeader(), "Image(s)");
}

class InputListRemoval : public WindowFixture {
protected:
    // Adds three paths and makes row 1, /p/b.jpg, current, so removing the selection must leave a
    // and c.
    void fill() {
        window->fileList().append(QStringList{"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"});
        auto* view = control<QTreeView>(Control::InputList);
        view->setCurrentIndex(view->model()->index(1, 0));
    }
    QStringList rows() { return window->fileList().rows(); }
};

TEST_F(InputListRemoval, DeleteWithAnyModifiersAndDoubleClickRemoveTheSelectedRow) {
    start();
    auto* view = control<QTreeView>(Control::InputList);
    // No modifier, Shift and Control each remove row 1. The list is cleared between rounds so
    // every round starts from the same three rows.
    for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                       Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        fill();
        QTest::keyClick(view, Qt::Key_Delete, mods);
        EXPECT_EQ(rows(), (QStringList{"/p/a.jpg", "/p/c.jpg"}));
        window->fileList().clear();
    }
    fill();
    // Where the double-click lands does not matter: the selected row goes.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, 100));
    EXPECT_EQ(rows(), (QStringList{"/p/a.jpg", "/p/c.jpg"}));
}

TEST_F(InputListRemoval, NothingHappensWhileBusyOrWithoutSelection) {
    start();
    auto* view = control<QTreeView>(Control::InputList);
    fill();
    // The hourglass marks the window busy: Delete, a direct removeSelectedRow and Clear List all
    // leave the three rows.
    window->setMousePointer(WindowPointer::Hourglass);
    QTest::keyClick(view, Qt::Key_Delete);
    window->inputList().removeSelectedRow();
    QTest::mouseClick(control<QPushButton>(Control::ClearList), Qt::LeftButton);
    EXPECT_EQ(rows().size(), 3);

    window->setMousePointer(WindowPointer::Default);
    // With no selection, Delete removes nothing, while Clear List still empties the list.
    view->selectionModel()->clearSelection();
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(rows().size(), 3);
    QTest::mouseClick(control<QPushButton>(Control::ClearList), Qt::LeftButton);
    EXPECT_TRUE(rows().isEmpty());
    QTest::mouseClick(control<QPushButton>(Control::ClearList), Qt::LeftButton); // empty list: nothing
    QTest::keyClick(view, Qt::Key_Delete);
    // Clearing an empty list and pressing Delete with no rows raise no box.
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

TEST_F(InputListRemoval, DuplicatesAreKeptAndRowsAppendedUnchanged) {
    start();
    // The same path twice stays twice, and its doubled slash is kept as given.
    window->fileList().append("/p//a.jpg");
    window->fileList().append("/p//a.jpg");
    EXPECT_EQ(rows(), (QStringList{"/p//a.jpg", "/p//a.jpg"}));
}

class ResultsCommands : public WindowFixture {
protected:
    void fill() {
        // The first file has two tags and so two rows; paths() therefore reads A, A, B, C.
        window->results().append("/photos/IMG_1.JPG", {{"Make", "Canon"}, {"Model", "EOS"}});
        window->results().append("/photos/holiday 2/b.jpg", {{"Make", "Nikon jpg"}});
        window->results().append("/other/c.png", {{"Comment", "photos"}});
    }
    QStringList paths() {
        // Column 0 of each row holds the image path.
        QStringList out;
        for (int r = 0; r < window->results().rows(); ++r)
            out << window->results().cell(r, 0).toString();
        return out;
    }
};

struct FilterCase {
    const char* situation;
    bool containing;
    const char* answer;
    QStringList remaining;
};

class ResultsFilterTest : public ResultsCommands, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ResultsFilterTest, FiltersLookAtThePathOnly) {
    start();
    fill();
    const FilterCase& c = GetParam();
    // The fake input box answers with the row's text and records the prompt and the default it was
    // shown.
    fakes.boxes.inputAnswers = {QString::fromUtf8(c.answer)};
    QTest::mouseClick(control<QPushButton>(c.containing ? Control::RemoveResultsContaining
                                                        : Control::RemoveResultsNotContaining),
                      Qt::LeftButton);
    // Matching ignores case and looks at the path only. "jpg" removes IMG_1.JPG and b.jpg. A word
    // that appears only as a tag value removes every row under not-containing. " " hits "holiday
    // 2". "PHOTOS" keeps both /photos paths. An empty answer keeps everything.
    EXPECT_EQ(paths(), c.remaining);
    ASSERT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(fakes.boxes.shown[0].text,
              c.containing ? "Remove entries containing: " : "Remove entries not containing: ");
    EXPECT_EQ(fakes.boxes.inputDefaults, QStringList{""});
    // After the command the pointer is back to Default.
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);
}

const QString A = "/photos/IMG_1.JPG", B = "/photos/holiday 2/b.jpg", C = "/other/c.png";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ResultsFilterTest, ::testing::Values(
    FilterCase{"jpg in any case",             true,  "jpg",    {C}},
    FilterCase{"an answer no path holds",     false, "zzz",    {}},
    FilterCase{"an answer every path holds",  false, "/",      {A, A, B, C}},
    FilterCase{"a value does not keep a row", false, "canon",  {}},
    FilterCase{"a blank is searched as such", true,  " ",      {A, A, C}},
    FilterCase{"not containing keeps matches",false, "PHOTOS", {A, A, B}},
    FilterCase{"empty answer changes nothing",true,  "",       {A, A, B, C}}),
    test::SituationName());
// clang-format on

TEST_F(MainWindowBehaviour, EveryControlHasANameForScreenReaders) {
    // Every control must give screen readers a non-empty accessible name; the names of the lists,
    // the phrase box and the bar are checked exactly below.
    start();
    window->show();
    for (const ControlRow& row : ControlTable()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control<QWidget>(row.id));
        ASSERT_NE(accessible, nullptr) << row.objectName;
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << row.objectName;
    }
    const auto name = [this](Control id) {
        return QAccessible::queryAccessibleInterface(control<QWidget>(id))->text(QAccessible::Name);
    };
    EXPECT_EQ(name(Control::InputList), "Files to search");
    EXPECT_EQ(name(Control::ResultsList), "Results");
    EXPECT_EQ(name(Control::Phrase), "Search For This Text Within Metadata");
    EXPECT_EQ(name(Control::Progress), "Progress");

    // The bar tells its value and what it says now.
    window->progress().setValue(37);
    window->progress().setText("Processing: /photos/a%v.jpg");
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(control<QWidget>(Control::Progress));
    ASSERT_NE(bar->valueInterface(), nullptr);
    EXPECT_EQ(bar->valueInterface()->currentValue().toInt(), 37);
    // The description carries the bar's text with its percent sign as given.
    EXPECT_EQ(bar->text(QAccessible::Description), "Processing: /photos/a%v.jpg");
}

// A screen reader reads the lists' hints from their descriptions, and hears an unticked row as a
// tick box that is off, not as nothing.
TEST_F(MainWindowBehaviour, ListsDescribeThemselvesAndResultCellsSayTheyCanBeTicked) {
    start();
    window->show();
    const auto description = [this](Control id) {
        return QAccessible::queryAccessibleInterface(control<QWidget>(id))->text(QAccessible::Description);
    };
    EXPECT_EQ(description(Control::InputList),
              "Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
              "window to reveal full names.");
    EXPECT_EQ(description(Control::ResultsList),
              "Tick rows to copy, open or save them; Space ticks the selected rows.");

    // One file with two tags makes two rows; row 1 is its second tag's row.
    window->results().append("/photos/a.jpg", {{"Make", "Canon"}, {"Model", "EOS"}});
    QAccessibleInterface* list =
        QAccessible::queryAccessibleInterface(control<QWidget>(Control::ResultsList));
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 2);
    // Only the Image cell is checkable, and it starts unticked.
    QAccessibleInterface* image = table->cellAt(1, int(ResultColumn::Image));
    QAccessibleInterface* tag = table->cellAt(1, int(ResultColumn::Tag));
    ASSERT_NE(image, nullptr);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(image->text(QAccessible::Name), "/photos/a.jpg");
    EXPECT_TRUE(image->state().checkable);
    EXPECT_FALSE(image->state().checked);
    EXPECT_FALSE(tag->state().checkable);
    // Numbered as the view numbers its focus notices: the header row first.
    EXPECT_EQ(list->child(2 * ResultColumnCount + int(ResultColumn::Tag)), tag);
    // The header row takes children 0 to ResultColumnCount - 1 and row 0 comes next, so row 1
    // starts at 2 * ResultColumnCount. child() and indexOfChild must agree both ways, and
    // child(Tag) alone is the header cell.
    EXPECT_EQ(list->indexOfChild(tag), 2 * ResultColumnCount + int(ResultColumn::Tag));
    EXPECT_EQ(list->child(int(ResultColumn::Tag))->text(QAccessible::Name), "Metadata Tag");

    // Ticking by the screen reader's action, and by the list.
    ASSERT_NE(image->actionInterface(), nullptr);
    // The toggle action ticks row 1 in the results model. Unticking through the model then shows
    // in a freshly fetched cell interface.
    image->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(window->results().isTicked(1));
    EXPECT_TRUE(image->state().checked);
    window->results().setTicked(1, false);
    EXPECT_FALSE(table->cellAt(1, int(ResultColumn::Image))->state().checked);
}

// The window under a dark desktop theme: the application's palette is dark before it is made.
class DarkDesktop : public WindowFixture {
protected:
    // The application palette turns dark before any window is built; the previous palette is kept
    // in saved.
    void SetUp() override {
        WindowFixture::SetUp();
        saved = QApplication::palette();
        QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2b, 0x2b, 0x2b));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::Text, QColor(0xdd, 0xdd, 0xdd));
        dark.setColor(QPalette::ToolTipBase, QColor(0x30, 0x30, 0x30));
        dark.setColor(QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
        QApplication::setPalette(dark);
    }
    void TearDown() override {
        // The window is destroyed before the saved palette comes back.
        window.reset();
        QApplication::setPalette(saved);
        WindowFixture::TearDown();
    }

    // Relative luminance: each channel in 0..1 is divided by 12.92 up to 0.03928 and raised to 2.4
    // above it, then the channels are weighted 0.2126, 0.7152 and 0.0722. White gives 1 and black
    // 0.
    static double luminance(const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    }
    // The lighter luminance over the darker, each plus 0.05. The ratio runs from 1 for equal
    // colours to 21 for black on white, since 1.05 / 0.05 = 21.
    static double contrast(const QPalette& palette, QPalette::ColorRole text, QPalette::ColorRole back) {
        const double a = luminance(palette.color(QPalette::Active, text));
        const double b = luminance(palette.color(QPalette::Active, back));
        return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    }

    QPalette saved;
};

TEST_F(DarkDesktop, EverythingTheWindowPaintsWhiteKeepsReadableText) {
    start();
    window->show();
    using R = QPalette::ColorRole;
    for (const ControlRow& row : ControlTable()) {
        QWidget* w = control<QWidget>(row.id);
        std::vector<std::pair<R, R>> pairs;
        // Each kind of control names the text and background roles it paints with. Lists also
        // check their header and their highlighted rows.
        switch (row.kind) {
        case ControlKind::Button:
            pairs = {{R::ButtonText, R::Button}};
            break;
        case ControlKind::List:
            pairs = {{R::Text, R::Base}, {R::HighlightedText, R::Highlight}};
            EXPECT_GE(contrast(static_cast<QTreeView*>(w)->header()->palette(), R::ButtonText, R::Button),
                      4.5)
                << row.objectName << " header";
            break;
        case ControlKind::LineEdit:
            pairs = {{R::Text, R::Base}};
            break;
        case ControlKind::ProgressBar:
            pairs = {{R::Text, R::Base}, {R::WindowText, R::Window}};
            break;
        case ControlKind::Frame:
        case ControlKind::CheckBox:
            pairs = {{R::WindowText, R::Window}};
            break;
        }
        // Every pair must reach 4.5 to 1.
        for (const auto& [text, back] : pairs)
            EXPECT_GE(contrast(w->palette(), text, back), 4.5) << row.objectName << " " << int(text);
    }
    // Match case keeps its white background even on a dark desktop.
    EXPECT_EQ(control<QWidget>(Control::MatchCase)->palette().color(QPalette::Window), QColor(Qt::white));
    // The menu named ResultsMenu must exist, and its two role pairs and the tooltip palette must
    // reach 4.5 as well.
    auto* menu = control<QMenu>("ResultsMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_GE(contrast(menu->palette(), R::WindowText, R::Window), 4.5);
    EXPECT_GE(contrast(menu->palette(), R::Text, R::Base), 4.5);
    EXPECT_GE(contrast(QToolTip::palette(), R::ToolTipText, R::ToolTipBase), 4.5);
}

// One outline check: the control, whether to measure a result row's tick box, and whether the
// desktop is dark.
struct OutlineCase {
    const char* situation;
    Control control;
    /// The tick box of a result row, rather than the control itself.
    bool rowTick;
    bool darkDesktop;
};

// Outlines measured on the window as drawn, against what lies around them (WCAG 1.4.11).
class OutlineContrastTest : public DarkDesktop, public ::testing::WithParamInterface<OutlineCase> {
protected:
    void SetUp() override {
        DarkDesktop::SetUp();
        // The light cases undo the dark palette that DarkDesktop::SetUp set, before start() builds
        // the window; TearDown restores saved either way.
        if (!GetParam().darkDesktop)
            QApplication::setPalette(saved);
    }

    // The strongest contrast with `background` on the line at `y`, from x = `from` to `to`.
    static double strongest(const QImage& image, int y, int from, int to, const QColor& background) {
        // Starts at 1, the ratio of a colour with itself, so a line of pure background yields 1.
        double best = 1;
        for (int x = from; x < to; ++x)
            best = std::max(best, ContrastRatio(QColor(image.pixel(x, y)), background));
        return best;
    }
};

TEST_P(OutlineContrastTest, ReachesThreeToOneAgainstTheBackground) {
    const OutlineCase& c = GetParam();
    start();
    window->show();
    // One result row is added before the grab, so the results list has a row tick to measure.
    window->results().append("/photos/a.jpg", {{"Make", "Canon"}});
    QWidget* w = control<QWidget>(c.control);
    const QImage image = window->grab().toImage();
    // The width of a tick box's indicator in this style, used as the span to scan.
    const int indicator = w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w);
    if (c.rowTick) {
        auto* view = static_cast<QTreeView*>(w);
        const QRect cell = view->visualRect(view->model()->index(0, int(ResultColumn::Image)));
        const QPoint left = view->viewport()->mapTo(window.get(), cell.topLeft());
        // An unticked, unselected row: the tick box's outline is all there is before the path.
        const QColor base(
            image.pixel(view->viewport()->mapTo(window.get(), QPoint(2, view->viewport()->height() - 3))));
        // The scan runs along the middle of row 0's Image cell, from its left edge to two pixels
        // past the indicator width. base is sampled near the viewport's bottom-left corner.
        EXPECT_GE(strongest(image, left.y() + cell.height() / 2, left.x(), left.x() + indicator + 2, base),
                  3.0);
        return;
    }
    const QRect r(w->mapTo(window.get(), QPoint(0, 0)), w->size());
    const int y = r.center().y();
    // The colour three pixels left of the control stands for what surrounds it.
    const QColor around(image.pixel(r.left() - 3, y));
    // A tick box's outline runs across its indicator; the others' border is their first pixels.
    const int to = c.control == Control::MatchCase || c.control == Control::CompareValues
                       ? r.left() + indicator
                       : r.left() + 3;
    // Tick boxes are scanned across their indicator width and other controls across their first
    // three pixels. The strongest pixel must reach 3 to 1.
    EXPECT_GE(strongest(image, y, r.left(), to, around), 3.0) << RowOf(c.control).objectName;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, OutlineContrastTest, ::testing::Values(
    OutlineCase{"an option box",                      Control::MatchCase,     false, false},
    OutlineCase{"the last option box",                Control::CompareValues, false, false},
    OutlineCase{"a button",                           Control::StartFinding,  false, false},
    OutlineCase{"the phrase box",                     Control::Phrase,        false, false},
    OutlineCase{"the results list",                   Control::ResultsList,   false, false},
    OutlineCase{"a result row's tick box",            Control::ResultsList,   true,  false},
    OutlineCase{"an option box on a dark desktop",    Control::MatchCase,     false, true},
    OutlineCase{"a button on a dark desktop",         Control::StartFinding,  false, true},
    OutlineCase{"the phrase box on a dark desktop",   Control::Phrase,        false, true},
    OutlineCase{"a result row's tick on a dark desktop", Control::ResultsList, true,  true}),
    test::SituationName());
// clang-format on

TEST_F(ResultsCommands, ClearResultsAndGesturesThatChangeNothing) {
    start();
    fill();
    auto* view = control<QTreeView>(Control::ResultsList);
    view->setCurrentIndex(view->model()->index(1, 0));
    // Delete and a double-click on a results cell remove nothing, so all four rows stay.
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->visualRect(view->model()->index(1, 1)).center());
    EXPECT_EQ(paths().size(), 4);
    // Clear Results empties the list, and clicking it again on an empty list raises no box.
    QTest::mouseClick(control<QPushButton>(Control::ClearResults), Qt::LeftButton);
    EXPECT_TRUE(paths().isEmpty());
    QTest::mouseClick(control<QPushButton>(Control::ClearResults), Qt::LeftButton);
    EXPECT_TRUE(fakes.boxes.shown.empty());
}

} // namespace
