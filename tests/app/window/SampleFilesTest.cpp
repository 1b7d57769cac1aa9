// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/core/SampleFiles.h"

#include "filelist/FileListModel.h"
#include "results/ResultsModel.h"
#include "support/Fixtures.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace glim;
using glim::test::WindowFixture;

namespace {

// Samples are written under the program folder's Samples subfolder, each holding a single "x".
class SampleFilesTest : public WindowFixture {
protected:
    void addSamples(const QStringList& names) {
        QDir().mkpath(programDir.filePath("Samples"));
        for (const QString& n : names)
            test::writeFile(programDir.filePath("Samples/" + n), "x");
    }
    // The record is kept scrambled under the Snapshot key. It is unscrambled with SampleListKey so
    // it compares as plain paths joined by '|'.
    QString recorded() {
        return UnscrambleText(settings->read(AppName, SectionName, "Snapshot", false), SampleListKey);
    }
    QString sample(const QString& name) { return programDir.path() + "/Samples/" + name; }
};

// The record is sorted by name, a before b although b was written first. It is not redone when
// c.jpg appears before the second start.
TEST_F(SampleFilesTest, FirstStartRecordsAndLaterStartsDoNotRefresh) {
    addSamples({"b.jpg", "a.jpg"});
    start();
    EXPECT_EQ(recorded(), sample("a.jpg") + "|" + sample("b.jpg"));
    addSamples({"c.jpg"});
    start();
    EXPECT_EQ(recorded(), sample("a.jpg") + "|" + sample("b.jpg"));
}

TEST_F(SampleFilesTest, ARecordThatNoLongerExistsIsMadeAfresh) {
    // Recorded by a build tree that has gone since, then started from the installed copy.
    addSamples({"a.jpg"});
    // Every recorded path is gone, so the next start replaces the record with what the Samples
    // folder now holds.
    settings->write(
        AppName, SectionName, "Snapshot",
        ScrambleText("/gone/build/bin/Samples/a.jpg|/gone/build/bin/Samples/b.jpg", SampleListKey));
    start();
    EXPECT_EQ(recorded(), sample("a.jpg"));

    // One recorded file still there keeps the record as it is.
    const QString kept = sample("a.jpg") + "|/gone/build/bin/Samples/b.jpg";
    // One recorded path that still exists is enough to keep the whole record, dead path included.
    settings->write(AppName, SectionName, "Snapshot", ScrambleText(kept, SampleListKey));
    start();
    EXPECT_EQ(recorded(), kept);
}

TEST_F(SampleFilesTest, AnEmptySampleFolderIsRecordedAgainAtEveryStart) {
    start();
    // With no samples the record is written as an empty string rather than left out, since the
    // "absent" default would show through otherwise. The next start records the file that has
    // appeared since.
    EXPECT_EQ(settings->read(AppName, SectionName, "Snapshot", "absent"), "");
    addSamples({"late.jpg"});
    start();
    EXPECT_EQ(recorded(), sample("late.jpg"));
}

TEST_F(SampleFilesTest, LoadAddsWhatIsMissingAsksEachTimeAndPresetsThePhrase) {
    QStringList names;
    for (int i = 0; i < 10; ++i)
        names << QString("s%1.jpg").arg(i);
    addSamples(names);
    start();
    // The two files are removed after start, so the record still names s3 and s7 and the load has
    // to skip files that are gone.
    QFile::remove(sample("s3.jpg"));
    QFile::remove(sample("s7.jpg"));
    window->fileList().append(sample("s1.jpg").toUpper()); // in other letter case: not the same row

    // The answers are No, then Yes: only the Yes opens the Samples folder. The second load adds
    // nothing new, since every sample present is already listed once.
    fakes.boxes.questionAnswers = {false, true};
    control<QPushButton>(Control::LoadSampleFiles)->click();
    control<QPushButton>(Control::LoadSampleFiles)->click();

    QStringList expected{sample("s1.jpg").toUpper()};
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9})
        expected << sample(QString("s%1.jpg").arg(i));
    EXPECT_EQ(window->fileList().rows(), expected);
    const QString question =
        "Would you like this software to open the folder where these sample files are stored "
        "(so that you can view them before working with them)?";
    EXPECT_EQ(fakes.boxes.texts(), QStringList(2, question));
    EXPECT_EQ(fakes.desktop.openedPaths, QStringList{programDir.path() + "/Samples/"});
    EXPECT_EQ(control<QLineEdit>(Control::Phrase)->text(), "864");
}

TEST_F(SampleFilesTest, NothingRecordedStillAsksAndPresets) {
    start();
    // The record names only a file that no longer exists. The load adds nothing but still asks its
    // one question and sets the preset phrase.
    settings->write(AppName, SectionName, "Snapshot", ScrambleText("/moved/away.jpg", SampleListKey));
    fakes.boxes.questionAnswers = {false};
    control<QPushButton>(Control::LoadSampleFiles)->click();
    EXPECT_TRUE(window->fileList().rows().isEmpty());
    EXPECT_EQ(fakes.boxes.shown.size(), 1u);
    EXPECT_EQ(control<QLineEdit>(Control::Phrase)->text(), "864");
}

class InstalledSamples : public WindowFixture {};

// The window is rebuilt with the real binaries folder as its program folder, so the load reads the
// installed Samples and the search runs on them.
TEST_F(InstalledSamples, SearchingFor864FindsSomething) {
    const QString installed = test::binDir();
    ASSERT_TRUE(QDir(installed + "/Samples").exists());
    window.reset();
    Services services = fakes.services();
    window = std::make_unique<MainWindow>(
        WindowContext{{services.boxes, services.dialogs, services.desktop, services.clipboard,
                       services.spreadsheet, processes, services.random},
                      *settings,
                      *workingFolder,
                      *readers,
                      installed,
                      [] {}});
    window->startUp();
    fakes.boxes.questionAnswers = {false};
    window->inputList().loadSampleFiles();
    // At least eight samples are listed, and distinct paths in the results count the files that
    // had lines. The Done text must agree with the row count, that file count and the list's file
    // count.
    EXPECT_GE(window->fileList().count(), 8);
    window->search().startOrStop();
    ASSERT_TRUE(waitForSearch());
    QStringList files;
    for (int r = 0; r < window->results().rows(); ++r)
        files << window->results().cell(r, 0).toString();
    files.removeDuplicates();
    EXPECT_GE(files.size(), 4) << files.join(", ").toStdString();
    EXPECT_EQ(fakes.boxes.messageTexts().back(), QString("Done.\n\n%1 lines found in %2 of %3 files.")
                                                     .arg(window->results().rows())
                                                     .arg(files.size())
                                                     .arg(window->fileList().count()));
}

} // namespace
