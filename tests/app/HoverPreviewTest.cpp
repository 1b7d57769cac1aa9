/*
 * Checks the hover preview by sending synthetic mouse events to the window's list views and
 * waiting, with the event loop running, for the preview tip to appear. Each test writes image
 * files into its own temporary folder, adds them to the input list or the results list, then
 * hovers over row 0. The assertions read the picture label and the path label that the preview
 * fills. The first case uses a JPEG that Qt decodes itself. The second needs the reader pool
 * Ready, because the picture then has to come from the thumbnail ExifTool extracts.
 */
#include "app/window/HoverPreview.h"

#include "filelist/FileListModel.h"
#include "results/ResultsModel.h"
#include "search/ReaderPool.h"
#include "support/Fixtures.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTreeView>

using namespace glim;
using glim::test::WindowFixture;

namespace {

class HoverPreviewTest : public WindowFixture {
protected:
    // The fixture's start() runs before the window is shown, so each test begins with a started,
    // visible window.
    void SetUp() override {
        WindowFixture::SetUp();
        start();
        window->show();
    }

    // The pointer comes to rest on a row of a list.
    void hover(const char* list, int row) {
        auto* view = control<QTreeView>(list);
        QWidget* rows = view->viewport();
        // Aims at the centre of the first column's rectangle for the row, in viewport coordinates;
        // the global position is derived from the same point so that both coordinates of the event
        // agree.
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QMouseEvent move(QEvent::MouseMove, at, rows->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(rows, &move);
    }

    bool waitForTip() {
        // Returns false if the tip is still hidden after 30 s of event processing, and the
        // caller's ASSERT then stops the test.
        return runEventsUntil([this] { return window->preview().tip()->isVisible(); }, 30000);
    }
    QImage shownPicture() { return control<QLabel>("PreviewPicture")->pixmap().toImage(); }

    QTemporaryDir folder;
};

TEST_F(HoverPreviewTest, AJpegOnAnInputRowIsShownScaledToFitWithItsPath) {
    const QString path = folder.filePath("it's $a photo.jpg");
    test::makeImage(path, 64, 48);
    window->fileList().append(path);
    hover("ListView1", 0);
    ASSERT_TRUE(waitForTip());
    // The 64×48 source is scaled by 4 to 256×192, keeping its 4:3 shape, so a small image is
    // enlarged to fill the preview as well as shrunk.
    EXPECT_EQ(shownPicture().size(), QSize(256, 192));
    // The name holds an apostrophe and a dollar sign, and the label must show them unchanged.
    EXPECT_EQ(control<QLabel>("PreviewPath")->text(), path);

    // Leaving the list takes it away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(control<QTreeView>("ListView1")->viewport(), &leave);
    // This is checked right after sendEvent returns, so the Leave event must hide the tip
    // synchronously.
    EXPECT_FALSE(window->preview().tip()->isVisible());
}

TEST_F(HoverPreviewTest, AFileQtCannotDecodeShowsTheThumbnailExifToolExtracts) {
    // A JPEG of a coding process Qt does not decode (lossless) still carries an EXIF thumbnail.
    const QString path = folder.filePath("raw.jpg");
    test::makeImage(path, 400, 300);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    // indexOf gives -1 when the marker is absent, and a JPEG cannot begin with it, so only a real
    // frame header passes.
    ASSERT_GT(frame, 0);
    bytes[frame + 1] = char(0xC3);
    file.seek(0);
    file.write(bytes);
    file.close();
    const QString thumbnail = folder.filePath("thumb.jpg");
    QImage red(160, 120, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(thumbnail));
    test::writeTags(path, {"-ThumbnailImage<=" + thumbnail});
    // Proves the rewritten file really fails Qt's decoder, so a picture shown later can only come
    // from the extracted thumbnail.
    ASSERT_TRUE(DecodePreviewFile(path).isNull()) << "Qt decodes the stand-in after all";

    readers->start();
    // Waits for the pool to leave Starting, then requires Ready, so that a failed start ends the
    // test here instead of as a missing tip.
    ASSERT_TRUE(runEventsUntil([this] { return readers->state() != ReaderPool::State::Starting; }));
    ASSERT_EQ(readers->state(), ReaderPool::State::Ready);
    // The row only needs one tag pair; the preview is driven by the path.
    window->results().append(path, {{"Make", "Canon"}});
    hover("ListView2", 0);
    ASSERT_TRUE(waitForTip());
    const QImage shown = shownPicture();
    EXPECT_EQ(shown.size(), QSize(256, 192));
    // (128, 96) is the centre of the 256×192 picture, well away from any edge blending, so the red
    // thumbnail must show there as strong red with little green.
    const QColor middle = shown.pixelColor(128, 96);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
    EXPECT_EQ(control<QLabel>("PreviewPath")->text(), path);
}

} // namespace
