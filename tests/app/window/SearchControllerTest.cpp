// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileHelpers.h"
#include "filelist/FileListModel.h"
#include "results/ResultsModel.h"
#include "search/readers/MetadataDump.h"
#include "search/readers/ReaderPool.h"
#include "support/Fixtures.h"
#include "support/Situation.h"
#include "support/WindowFixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace glim;
using glim::test::WindowFixture;

namespace {

// first.jpg is made as a Canon image. second.jpg gets Nikon tags plus an Artist holding
// "Canonbury", so a phrase can match a value in a file whose Make differs.
class WindowSearch : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        canon = images.filePath("first.jpg");
        nikon = images.filePath("second.jpg");
        test::makeCanonImage(canon);
        test::makeImage(nikon);
        test::writeTags(nikon, {"-Make=NIKON CORPORATION", "-Model=NIKON D850", "-Artist=Ann Canonbury"});
        start();
    }

    // Sets the phrase and Match case, starts the run and waits for it to end. The ASSERT only
    // leaves this helper, so on a timeout the calling test carries on to its own checks.
    void search(const QString& phrase, bool matchCase = false) {
        control<QLineEdit>(Control::Phrase)->setText(phrase);
        control<QCheckBox>(Control::MatchCase)->setChecked(matchCase);
        control<QPushButton>(Control::StartFinding)->click();
        ASSERT_TRUE(waitForSearch());
    }

    // Each result as file name, tag and value joined by '|', so expectations do not depend on the
    // temporary folder.
    QStringList rows() {
        QStringList out;
        const ResultsModel& r = window->results();
        for (int i = 0; i < r.rows(); ++i)
            out << QString("%1|%2|%3")
                       .arg(FileNameFromPath(r.cell(i, 0).toString()), r.cell(i, 1), r.cell(i, 2));
        return out;
    }

    QTemporaryDir images;
    QString canon, nikon;
};

TEST_F(WindowSearch, CaseFollowsMatchCaseAndOnlyValuesAreSearched) {
    window->fileList().append(QStringList{canon, nikon});
    // Without Match case, "canon" hits Make and Model in first.jpg and Artist in second.jpg: 3
    // lines in 2 files.
    search("canon");
    EXPECT_EQ(rows(), (QStringList{"first.jpg|Make|Canon", "first.jpg|Camera Model Name|Canon EOS 5D",
                                   "second.jpg|Artist|Ann Canonbury"}));
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{"Done.\n\n3 lines found in 2 of 2 files."});
    EXPECT_EQ(fakes.boxes.shown.back().title, "Glimmerine");

    // With Match case, lower-case "canon" matches no value, and the Done text names the ticked
    // box.
    search("canon", true);
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(fakes.boxes.messageTexts().last(),
              "Done.\n\n0 lines found in 0 of 2 files.\nSearched with: Match case.");

    search("Canon ", true); // the trailing blank is searched
    EXPECT_EQ(rows(), QStringList{"first.jpg|Camera Model Name|Canon EOS 5D"});

    search("Altitude"); // only in tag names
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(fakes.boxes.messageTexts().last(), "Done.\n\n0 lines found in 0 of 2 files.");

    // After the runs, the button, the list header, the pointer and the bar are all back to their
    // idle values.
    auto* button = control<QPushButton>(Control::StartFinding);
    EXPECT_EQ(button->text(), "Start Finding");
    EXPECT_TRUE(window->search().stopped());
    EXPECT_EQ(inputListHeader(), "Image(s)");
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);
    EXPECT_EQ(control<QProgressBar>(Control::Progress)->value(), 0);
    EXPECT_EQ(control<QProgressBar>(Control::Progress)->format(), "Progress Bar");
}

TEST_F(WindowSearch, RefusalsLeaveTheResultsAlone) {
    window->results().append("/old.jpg", {{"Make", "Old"}});
    // Each refusal shows one message and leaves the earlier result row in place. With no files the
    // complaint is about folders; with a phrase of only blanks it is about the phrase.
    search("Canon");
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{"No folders added."});
    EXPECT_EQ(rows().size(), 1);
    EXPECT_TRUE(window->search().stopped());

    window->fileList().append(canon);
    search("   ");
    EXPECT_EQ(fakes.boxes.messageTexts(), (QStringList{"No folders added.", "Input search for what phrase"}));
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(control<QPushButton>(Control::StartFinding)->text(), "Start Finding");

    // A run with a list and a phrase clears the old results even when it finds nothing.
    search("no such text anywhere");
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(WindowSearch, ProgressShowsTheShareOfFilesStarted) {
    // Four files give steps of 25. The run ends by putting the bar back to 0, which is the fifth
    // value.
    window->fileList().append(QStringList{canon, nikon, canon, nikon});
    std::vector<int> values;
    QStringList texts;
    auto* bar = control<QProgressBar>(Control::Progress);
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        values.push_back(v);
        texts << bar->format();
    });
    search("EOS");
    EXPECT_EQ(values, (std::vector<int>{25, 50, 75, 100, 0}));
    // The text is set just after the value, and put back after each file's wait.
    EXPECT_EQ(texts, (QStringList{"Progress Bar", "Processing: first.jpg", "Processing: second.jpg",
                                  "Processing: first.jpg", "Processing: second.jpg"}));
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(WindowSearch, MissingExifToolIsSaidAndNothingIsLost) {
    window->fileList().append(canon);
    window->results().append("/old.jpg", {{"Make", "Old"}});
    // qgetenv returns a null array when the variable is unset, which is how the restore tells an
    // unset variable from an empty one.
    const QByteArray saved = qgetenv("GLIMMERINE_EXIFTOOL");
    qputenv("GLIMMERINE_EXIFTOOL", "/nonexistent/exiftool");
    search("Canon");
    qputenv("GLIMMERINE_EXIFTOOL", saved);
    if (saved.isNull())
        qunsetenv("GLIMMERINE_EXIFTOOL");
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{ExifToolMissingText()});
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(control<QPushButton>(Control::StartFinding)->text(), "Start Finding");
    EXPECT_EQ(window->mousePointer(), WindowPointer::Default);
}

// An ExifTool that starts but never answers (a FIFO for its configuration keeps it waiting, say)
// is not said to be missing.
TEST_F(WindowSearch, AnExifToolThatNeverAnswersIsSaidAsSuch) {
    // The window is destroyed before the reader pool is replaced, and start() is called only after
    // both.
    window.reset();
    const QString silent = images.filePath("silent-exiftool");
    // The script sleeps and never writes anything, so the 500 ms start limit runs out and the
    // message gives that limit as 0.5 s.
    test::writeFile(silent, "#!/bin/sh\nexec sleep 1000\n");
    QFile::setPermissions(silent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ReaderPool::Options options{silent, 1, 60000, workingFolder.get()};
    options.startLimitMs = 500;
    readers = std::make_unique<ReaderPool>(options);
    start();
    window->fileList().append(canon);
    search("Canon");
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{ExifToolSilentText(500)});
    EXPECT_TRUE(
        fakes.boxes.messageTexts().value(0).startsWith("ExifTool started but did not answer within 0.5 s."));
}

TEST_F(WindowSearch, StopDuringTheSecondOfFiveFiles) {
    // An ExifTool that takes its time over the second file, so that the stop lands in the middle
    // of it while the others have been read ahead.
    const QString faulty = images.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty, 2.0);
    const QByteArray saved = qgetenv("GLIMMERINE_EXIFTOOL");
    qputenv("GLIMMERINE_EXIFTOOL", QFile::encodeName(faulty));
    start();

    QStringList five;
    for (const char* name : {"img1.jpg", "img2-slow.jpg", "img3.jpg", "img4.jpg", "img5.jpg"}) {
        const QString path = images.filePath(name);
        QFile::copy(canon, path);
        five << path;
    }
    window->fileList().append(five);
    auto* bar = control<QProgressBar>(Control::Progress);
    auto* button = control<QPushButton>(Control::StartFinding);
    QString headerAfterStop, captionAfterStop;
    int doneBoxesWhenPressedAgain = -1;
    // Five files give steps of 20, so 40 means the second file has started; Stop is pressed 300 ms
    // later.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) {
        if (v != 40)
            return;
        // The header, caption and box count are sampled right after Stop. The button already reads
        // Start Finding and no Done box has appeared yet (0), while the current file is still
        // being finished.
        QTimer::singleShot(300, [&] {
            button->click(); // "Stop", while the second file is being read
            headerAfterStop = inputListHeader();
            captionAfterStop = button->text();
            doneBoxesWhenPressedAgain = int(fakes.boxes.shown.size());
            button->click(); // a press while the stopped run finishes its file starts nothing
        });
    });
    search("Canon EOS");
    qputenv("GLIMMERINE_EXIFTOOL", saved);
    if (saved.isNull())
        qunsetenv("GLIMMERINE_EXIFTOOL");

    EXPECT_EQ(headerAfterStop, "File(s)");
    EXPECT_EQ(captionAfterStop, "Start Finding");
    EXPECT_EQ(doneBoxesWhenPressedAgain, 0);
    // The current file is finished; the files read ahead of it are not shown.
    EXPECT_EQ(rows(), (QStringList{"img1.jpg|Camera Model Name|Canon EOS 5D",
                                   "img2-slow.jpg|Camera Model Name|Canon EOS 5D"}));
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{"Done.\n\nStopped after 2 of 5 files; 2 lines found."});
    EXPECT_EQ(inputListHeader(), "Image(s)");
    EXPECT_EQ(button->text(), "Start Finding");
}

TEST_F(WindowSearch, StopEndsARunThatExifToolHangsOn) {
    const QString faulty = images.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty);
    const QByteArray saved = qgetenv("GLIMMERINE_EXIFTOOL");
    qputenv("GLIMMERINE_EXIFTOOL", QFile::encodeName(faulty));
    start();
    const QString hang = images.filePath("b-hang.jpg");
    QFile::copy(canon, hang);
    window->fileList().append(QStringList{canon, hang, nikon});
    // Three files give 33, 66 and 100, since the share is truncated (2 * 100 / 3 = 66). At 66 the
    // hanging second file is in progress; first.jpg has already given its 2 lines.
    QObject::connect(control<QProgressBar>(Control::Progress), &QProgressBar::valueChanged, [&](int v) {
        if (v == 66)
            QTimer::singleShot(300, [&] { control<QPushButton>(Control::StartFinding)->click(); });
    });
    // Without the abandon after Stop this would wait for the minute of the time limit.
    control<QLineEdit>(Control::Phrase)->setText("Canon");
    control<QPushButton>(Control::StartFinding)->click();
    EXPECT_TRUE(runEventsUntil([this] { return !window->search().inProgress(); }, 20000));
    qputenv("GLIMMERINE_EXIFTOOL", saved);
    if (saved.isNull())
        qunsetenv("GLIMMERINE_EXIFTOOL");
    EXPECT_TRUE(rows().contains("first.jpg|Make|Canon"));
    EXPECT_FALSE(rows().join(",").contains("b-hang.jpg"));
    // The file given up on was not searched.
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{"Done.\n\nStopped after 1 of 3 files; 2 lines found."});
}

// Closing the window while ExifTool hangs on a file ends the run without a word: no "Done." box,
// nothing reported into the window being taken down, and the readers free for the next window.
TEST_F(WindowSearch, ClosingTheWindowDuringASearchEndsItQuietly) {
    const QString faulty = images.filePath("faulty-exiftool");
    test::writeFaultyExifTool(faulty);
    const QByteArray saved = qgetenv("GLIMMERINE_EXIFTOOL");
    qputenv("GLIMMERINE_EXIFTOOL", QFile::encodeName(faulty));
    start();
    const QString hang = images.filePath("b-hang.jpg");
    QFile::copy(canon, hang);
    window->fileList().append(QStringList{canon, hang, nikon});
    bool closed = false;
    // Resetting the window pointer inside the timer destroys the window in the middle of the run.
    // The second half checks that a new window can search with the same readers.
    QObject::connect(control<QProgressBar>(Control::Progress), &QProgressBar::valueChanged, [&](int v) {
        if (v == 66)
            QTimer::singleShot(300, [&] {
                window.reset();
                closed = true;
            });
    });
    control<QLineEdit>(Control::Phrase)->setText("Canon");
    control<QPushButton>(Control::StartFinding)->click();
    EXPECT_TRUE(runEventsUntil([&] { return closed; }));
    EXPECT_TRUE(fakes.boxes.shown.empty());

    start();
    window->fileList().append(canon);
    search("Canon");
    qputenv("GLIMMERINE_EXIFTOOL", saved);
    if (saved.isNull())
        qunsetenv("GLIMMERINE_EXIFTOOL");
    EXPECT_TRUE(rows().contains("first.jpg|Make|Canon"));
}

// What the progress bar's tooltip said, each change once.
class ToolTipRecorder : public QObject {
public:
    QStringList tips;

protected:
    // Records only changes, dropping a repeat of the last tip, and returns false so the progress
    // bar still handles each event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange) {
            // The cast to a widget holds because the filter is installed only on the progress bar.
            const QString tip = static_cast<QWidget*>(watched)->toolTip();
            if (tips.isEmpty() || tips.last() != tip)
                tips << tip;
        }
        return false;
    }
};

TEST_F(WindowSearch, TheProgressTooltipAndDoneCountEveryRowOfTheListDuplicatesIncluded) {
    // The US English default groups digits. It is put back to C right after the search so other
    // tests see the C locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    window->fileList().append(QStringList{canon, canon, nikon});
    ToolTipRecorder recorder;
    control<QProgressBar>(Control::Progress)->installEventFilter(&recorder);
    search("canon");
    QLocale::setDefault(QLocale::c());
    // canon gives 2 lines per copy and nikon gives 1, so 2 + 2 + 1 = 5. Each file's tip first
    // shows the count so far, and the last tip is empty after the run.
    EXPECT_EQ(recorder.tips,
              (QStringList{"File 1 of 3; 0 lines found so far", "File 1 of 3; 2 lines found so far",
                           "File 2 of 3; 2 lines found so far", "File 2 of 3; 4 lines found so far",
                           "File 3 of 3; 4 lines found so far", "File 3 of 3; 5 lines found so far", ""}));
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList{"Done.\n\n5 lines found in 3 of 3 files."});
}

TEST_F(WindowSearch, FilesThatCouldNotBeReadAreNamedAfterDone) {
    const QString gone = images.filePath("gone.jpg");
    // A file that does not exist and /dev/null both fail to read. They still count among the 4
    // files and are named in list order after the count.
    window->fileList().append(QStringList{canon, gone, "/dev/null", nikon});
    search("Canon");
    EXPECT_EQ(rows().size(), 3);
    EXPECT_EQ(fakes.boxes.messageTexts(),
              QStringList{"Done.\n\n3 lines found in 2 of 4 files.\n\n2 file(s) could not be read:\n" + gone +
                          "\n/dev/null"});
}

TEST_F(WindowSearch, ARepeatSearchTakesUnchangedFilesFromTheCache) {
    QTemporaryDir cacheDir;
    // With a cache opened on a temporary folder, the second run reads nothing through the pool
    // (fileRead fires 0 times). It still gives the same rows and the same progress steps.
    cache = MetadataCache::open(cacheDir.path());
    ASSERT_TRUE(cache);
    start();
    window->fileList().append(QStringList{canon, nikon});
    int reads = 0;
    QObject::connect(readers.get(), &ReaderPool::fileRead, [&] { ++reads; });
    search("canon");
    const QStringList first = rows();
    EXPECT_EQ(reads, 2);

    reads = 0;
    std::vector<int> values;
    QObject::connect(control<QProgressBar>(Control::Progress), &QProgressBar::valueChanged,
                     [&](int v) { values.push_back(v); });
    search("canon");
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(rows(), first);
    EXPECT_EQ(values, (std::vector<int>{50, 100, 0})); // the bar still walks through the files
    EXPECT_EQ(fakes.boxes.messageTexts(), QStringList(2, "Done.\n\n3 lines found in 2 of 2 files."));
}

// Three copies of a file whose comparison costs the engine seconds; Stop during the first ends
// the run soon, keeps what that file had already given and says it was not completely searched.
TEST_F(WindowSearch, StopCutsShortAFileWhoseComparisonIsSlow) {
    QStringList copies;
    for (const char* name : {"slow1.png", "slow2.png", "slow3.png"}) {
        copies << images.filePath(name);
        test::makeBacktrackingPng(copies.back(), 100);
    }
    window->fileList().append(copies);
    control<QCheckBox>(Control::RegularExpression)->setChecked(true);
    control<QLineEdit>(Control::Phrase)->setText(test::BacktrackingPattern);
    QElapsedTimer sinceStop;
    // At 33 the first of three files is in progress. Stop comes 500 ms later, and the timer
    // measures from that press.
    QObject::connect(control<QProgressBar>(Control::Progress), &QProgressBar::valueChanged, [&](int v) {
        if (v == 33)
            QTimer::singleShot(500, [&] {
                control<QPushButton>(Control::StartFinding)->click();
                sinceStop.start();
            });
    });
    control<QPushButton>(Control::StartFinding)->click();
    ASSERT_TRUE(runEventsUntil([this] { return !window->search().inProgress(); }, 60000));
    // Two seconds of grace and one value's comparison; the first file alone would take far longer.
    EXPECT_LT(sinceStop.elapsed(), 12000);
    EXPECT_TRUE(rows().contains("slow1.png|Note 0000|ab ab")) << rows().join("\n").toStdString();
    EXPECT_FALSE(rows().join("\n").contains("slow2.png"));
    ASSERT_EQ(fakes.boxes.messageTexts().size(), 1);
    const QString done = fakes.boxes.messageTexts().front();
    // The file cut short counts as searched: what it gave so far is in the list.
    EXPECT_TRUE(done.startsWith("Done.\n\nStopped after 1 of 3 files; ")) << done.toStdString();
    EXPECT_TRUE(
        done.contains(" values; they were not searched.\n\nThe search was stopped before this file was "
                      "completely searched:\n" +
                      copies[0]))
        << done.toStdString();
    EXPECT_TRUE(done.endsWith(copies[0])) << done.toStdString();
}

// Typing a pattern passes through states that do not compile: each is skipped, and the run goes
// on with the last one that does. The change lands as the first file is shown, before anything is
// compared, so every file sees it.
TEST_F(WindowSearch, APatternTypedDuringTheRunIsTakenOnlyOnceItCompiles) {
    window->fileList().append(QStringList{canon, nikon, canon, nikon});
    control<QCheckBox>(Control::RegularExpression)->setChecked(true);
    QStringList typed;
    // At 25, while the first of four files is shown, the phrase is set to each typed text in turn.
    // "(" and "(N" do not compile, so the first run keeps "canon" and finds 6 lines, 2 + 1 per
    // pair, and reports the last error.
    QObject::connect(control<QProgressBar>(Control::Progress), &QProgressBar::valueChanged, [&](int v) {
        if (v == 25)
            for (const QString& text : typed)
                control<QLineEdit>(Control::Phrase)->setText(text);
    });
    typed = QStringList{"(", "(N"};
    search("canon");
    EXPECT_EQ(rows().size(), 6) << rows().join("\n").toStdString();
    EXPECT_EQ(
        fakes.boxes.messageTexts(),
        QStringList{"Done.\n\n6 lines found in 4 of 4 files.\n\nThe phrase typed during the search was not "
                    "used: it is not a valid regular "
                    "expression (missing closing parenthesis at position 2)."});

    // "(NIKON)" compiles and replaces "canon" for all four files. Only second.jpg's two NIKON
    // values match in each copy, which gives 4 lines in 2 files and no note about an unused
    // phrase.
    typed = QStringList{"(", "(N", "(NIKON)"};
    search("canon");
    EXPECT_EQ(rows(),
              (QStringList{"second.jpg|Make|NIKON CORPORATION", "second.jpg|Camera Model Name|NIKON D850",
                           "second.jpg|Make|NIKON CORPORATION", "second.jpg|Camera Model Name|NIKON D850"}));
    EXPECT_EQ(fakes.boxes.messageTexts().last(), "Done.\n\n4 lines found in 2 of 4 files.");
}

TEST(DoneText, NamesTenFilesAtMost) {
    // Twelve unreadable files are all counted, but only the first ten are listed, so the text ends
    // with /p/10.jpg.
    QStringList files;
    for (int i = 1; i <= 12; ++i)
        files << QString("/p/%1.jpg").arg(i);
    glim::SearchRun::Summary summary;
    summary.files = summary.filesSearched = 12;
    const QString text = DoneText(files, summary);
    EXPECT_TRUE(text.startsWith("Done.\n\n0 lines found in 0 of 12 files.\n\n12 file(s) could not be read:\n"
                                "/p/1.jpg\n"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("\n/p/10.jpg"));
}

// The count comes first, then what the search could not do, then the files it could not read.
TEST(DoneText, SaysWhatWasNotSearchedBeforeTheUnreadFiles) {
    glim::SearchRun::Summary summary;
    summary.cutShort = "/p/slow.png";
    summary.givenUp = 7;
    summary.unusedQuery = "it is blank";
    summary.files = 3;
    summary.filesSearched = 2;
    summary.linesFound = 4;
    summary.stopped = true;
    // Each unmatched tag gets its own line, in the order given.
    summary.unmatchedTags = {"Copyrigth", "Sofware"};
    EXPECT_EQ(DoneText({"/p/gone.jpg"}, summary),
              "Done.\n\nStopped after 2 of 3 files; 4 lines found."
              "\n\nThe pattern was too complex for 7 values; they were not searched."
              "\n\nNo line's tag matched 'Copyrigth'.\nNo line's tag matched 'Sofware'."
              "\n\nThe phrase typed during the search was not used: it is blank."
              "\n\n1 file(s) could not be read:\n/p/gone.jpg"
              "\n\nThe search was stopped before this file was completely searched:\n/p/slow.png");
}

// situation names each case through SituationName; lines sets both linesFound and filesWithLines.
struct TickedCase {
    const char* situation;
    int lines;
    bool stopped;
    QStringList ticked;
    const char* text;
};

class DoneTickedTest : public ::testing::TestWithParam<TickedCase> {};

// Boxes remembered from an earlier search are the likeliest reason for finding nothing.
TEST_P(DoneTickedTest, NamesTheTickedBoxesOnlyWhenNothingWasFound) {
    // Ten files, of which a stopped run has searched four. The ticked box names follow as
    // "Searched with:" only when no line was found, whether the run was stopped or not.
    const TickedCase& c = GetParam();
    glim::SearchRun::Summary summary;
    summary.files = 10;
    summary.filesSearched = c.stopped ? 4 : 10;
    summary.linesFound = summary.filesWithLines = c.lines;
    summary.stopped = c.stopped;
    EXPECT_EQ(DoneText({"/p/gone.jpg"}, summary, c.ticked),
              QString::fromUtf8(c.text) + "\n\n1 file(s) could not be read:\n/p/gone.jpg");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DoneTickedTest, ::testing::Values(
    TickedCase{"nothing found with two boxes", 0, false, {"Match case", "Regex"}, "Done.\n\n0 lines found in 0 of 10 files.\nSearched with: Match case, Regex."},
    TickedCase{"nothing found with Compare",   0, false, {"Compare"},             "Done.\n\n0 lines found in 0 of 10 files.\nSearched with: Compare."},
    TickedCase{"a stop that found nothing",    0, true,  {"All tags", "Compare"}, "Done.\n\nStopped after 4 of 10 files; 0 lines found.\nSearched with: All tags, Compare."},
    TickedCase{"nothing found, no box ticked", 0, false, {},                      "Done.\n\n0 lines found in 0 of 10 files."},
    TickedCase{"something found",              2, false, {"Whole word"},          "Done.\n\n2 lines found in 2 of 10 files."},
    TickedCase{"a stop that found something",  1, true,  {"Whole word"},          "Done.\n\nStopped after 4 of 10 files; 1 line found."}),
    test::SituationName());
// clang-format on

struct CountCase {
    const char* situation;
    // locale sets the default QLocale for the case, and TearDown puts C back even when an
    // expectation fails.
    const char* locale; // "C" or a name QLocale knows
    int files, searched, lines, withLines;
    bool stopped;
    const char* text;
};

class RunCountTest : public ::testing::TestWithParam<CountCase> {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// The singular is used only for a count of 1, and the word for files follows the total, so "1 of 3
// files" but "1 of 1 file". Digit grouping follows the default locale, as in "12,345" and "2.010".
TEST_P(RunCountTest, SaysHowManyLinesAndFiles) {
    const CountCase& c = GetParam();
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    glim::SearchRun::Summary summary;
    summary.files = c.files;
    summary.filesSearched = c.searched;
    summary.linesFound = c.lines;
    summary.filesWithLines = c.withLines;
    summary.stopped = c.stopped;
    EXPECT_EQ(RunCountText(summary), QString::fromUtf8(c.text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RunCountTest, ::testing::Values(
    CountCase{"Finished",            "C",     10,    10,   7,    6,    false, "7 lines found in 6 of 10 files."},
    CountCase{"OneOfEach",           "C",     1,     1,    1,    1,    false, "1 line found in 1 of 1 file."},
    CountCase{"NothingFound",        "C",     2,     2,    0,    0,    false, "0 lines found in 0 of 2 files."},
    CountCase{"OneLineInMany",       "C",     3,     3,    1,    1,    false, "1 line found in 1 of 3 files."},
    CountCase{"Stopped",             "C",     10,    4,    3,    2,    true,  "Stopped after 4 of 10 files; 3 lines found."},
    CountCase{"StoppedOneOfOne",     "C",     1,     1,    1,    1,    true,  "Stopped after 1 of 1 file; 1 line found."},
    CountCase{"CLocaleHasNoGrouping", "C",    2010,  2010, 12345, 1500, false, "12345 lines found in 1500 of 2010 files."},
    CountCase{"EnglishGroupsDigits", "en_US", 2010,  2010, 12345, 1500, false, "12,345 lines found in 1,500 of 2,010 files."},
    CountCase{"GermanGroupsDigits",  "de_DE", 2010,  12,   1234, 2,    true,  "Stopped after 12 of 2.010 files; 1.234 lines found."}),
    [](const auto& row) { return std::string(row.param.situation); });
// clang-format on

TEST(ProgressToolTip, SaysWhereTheRunStandsInTheLocalesDigits) {
    // The C locale prints 2010 with no group separator, and en_US prints 2,010. The word "line" is
    // singular only for a count of 1.
    EXPECT_EQ(ProgressToolTip(12, 2010, 37), "File 12 of 2010; 37 lines found so far");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ProgressToolTip(12, 2010, 37), "File 12 of 2,010; 37 lines found so far");
    EXPECT_EQ(ProgressToolTip(1, 1, 1), "File 1 of 1; 1 line found so far");
    QLocale::setDefault(QLocale::c());
}

TEST_F(WindowSearch, RowsRemovedDuringARunAreNotReadAgain) {
    window->fileList().append(QStringList{canon, nikon});
    // At 50 the first of two files is done when the list is cleared. The run keeps the two files
    // it took at its start, so second.jpg is still searched and counted.
    QObject::connect(control<QProgressBar>(Control::Progress), &QProgressBar::valueChanged, [&](int v) {
        if (v == 50) {
            window->setMousePointer(WindowPointer::Default); // as a filter command would leave it
            control<QPushButton>(Control::ClearList)->click();
        }
    });
    search("n");
    EXPECT_TRUE(window->fileList().rows().isEmpty());
    EXPECT_TRUE(rows().contains("second.jpg|Make|NIKON CORPORATION"));
    // The files counted are those the run took at its start.
    EXPECT_EQ(fakes.boxes.messageTexts(),
              QStringList{QString("Done.\n\n%1 lines found in 2 of 2 files.").arg(rows().size())});
}

} // namespace
