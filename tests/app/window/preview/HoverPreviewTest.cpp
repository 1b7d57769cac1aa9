// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/preview/HoverPreview.h"

#include "common/NativeText.h"
#include "filelist/FileListModel.h"
#include "results/ResultsModel.h"
#include "search/readers/ReaderPool.h"
#include "support/Fixtures.h"
#include "support/Situation.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <sys/stat.h>
#include <unistd.h>

using namespace glim;
using glim::test::WindowFixture;

namespace {

// Fixture whose window is started and shown before each test; the tests send events to the real
// list views and find the tip's widgets by object name.
class HoverPreviewTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        start();
        window->show();
    }

    // The pointer comes to rest on a row of a list.
    void hover(Control list, int row) {
        auto* view = control<QTreeView>(list);
        QWidget* rows = view->viewport();
        // Aims at the centre of the row's first-column cell, in viewport coordinates, because the
        // move is sent to the viewport rather than to the tree view.
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QMouseEvent move(QEvent::MouseMove, at, rows->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The move is sent synchronously with no button held, so it is a plain hover and not a
        // drag or click.
        QApplication::sendEvent(rows, &move);
    }

    bool waitForTip() {
        // Events are pumped until the tip frame is visible or 30 seconds pass, so false means the
        // tip never appeared.
        return runEventsUntil([this] { return control<QFrame>("PreviewTip")->isVisible(); }, 30000);
    }
    // The label's pixmap is turned into a QImage so the tests can check its size and pixel
    // colours.
    QImage shownPicture() { return control<QLabel>("PreviewPicture")->pixmap().toImage(); }

    QTemporaryDir folder;
};

TEST_F(HoverPreviewTest, AJpegOnAnInputRowIsShownScaledToFitWithItsPath) {
    // The name has an apostrophe, a dollar sign and spaces, and the path label must still show it
    // unchanged.
    const QString path = folder.filePath("it's $a photo.jpg");
    test::makeImage(path, 64, 48);
    window->fileList().append(path);
    hover(Control::InputList, 0);
    ASSERT_TRUE(waitForTip());
    // Every case in this file scales the width to 256 and keeps the aspect ratio: 64x48 grows by a
    // factor of 4 to 256x192.
    EXPECT_EQ(shownPicture().size(), QSize(256, 192));
    EXPECT_EQ(control<QLabel>("PreviewPath")->text(), path);

    // Leaving the list takes it away.
    QEvent leave(QEvent::Leave);
    // A bare Leave event on the viewport hides the tip at once, and the check runs without
    // processing any further events.
    QApplication::sendEvent(control<QTreeView>(Control::InputList)->viewport(), &leave);
    EXPECT_FALSE(control<QFrame>("PreviewTip")->isVisible());
}

TEST_F(HoverPreviewTest, ANameThatIsNotUtf8IsOpenedByItsBytes) {
    // The folder is built from raw bytes and made with mkdir, so its name on disk keeps bytes that
    // do not form valid UTF-8.
    const QByteArray dir = QFile::encodeName(folder.path()) + "/dir\xE9";
    ASSERT_EQ(::mkdir(dir.constData(), 0755), 0);
    // The PNG is encoded in memory and written by the helper under the raw byte name, so no
    // QString path is used to create the file.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage blue(40, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(&buffer, "PNG"));
    const QByteArray file = dir + "/caf\xE9.png";
    test::writeRawFile(file, png);
    // The window only sees this decoded QString, so the preview has to get back to the same bytes
    // to open the file.
    const QString path = decodeBytes(file);

    window->results().append(path, {{"Make", "Canon"}});
    hover(Control::ResultsList, 0);
    ASSERT_TRUE(waitForTip());
    // 40x20 scaled to width 256 is a factor of 6.4, which gives 256x128.
    EXPECT_EQ(shownPicture().size(), QSize(256, 128));
    // The label shows each undecodable byte as a backslash-x hex escape and leaves the rest of the
    // path as it is.
    EXPECT_EQ(control<QLabel>("PreviewPath")->text(), folder.path() + "/dir\\xe9/caf\\xe9.png");
    // Qt's own clean-up of the folder would go by the wrong name too.
    ::unlink(file.constData());
    ::rmdir(dir.constData());
}

TEST(PreviewDecoding, ALargeJpegIsReadAtTheTipsSizeWithinTheAllocationLimit) {
    QTemporaryDir dir;
    const QString path = dir.filePath("large.jpg");
    QImage large(4000, 3000, QImage::Format_RGB32);
    large.fill(Qt::darkGreen);
    ASSERT_TRUE(large.save(path, "JPG"));
    // Read whole, the picture would take 48 MB: more than the limit allows.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(16);
    const QImage image = DecodePreview({path, {}});
    QImageReader::setAllocationLimit(limit);
    // A result at all proves the JPEG was read scaled down: 4000x3000 becomes 256x192, which fits
    // under 16 MB.
    EXPECT_EQ(image.size(), QSize(256, 192));
}

struct DecodeCase {
    const char* situation;
    /// Paths requested in turn; "-" is the pointer leaving the row.
    std::vector<const char*> steps;
    // These are the paths whose decoded signal arrived, in the order they arrived.
    QStringList shown;
    /// The pictures whose decode ran, in order.
    QStringList decoded;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.situation;
}

class PreviewDecoderTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PreviewDecoderTest, DecodesOneAtATimeAndOnlyWhatIsStillWanted) {
    const DecodeCase& c = GetParam();
    // The first picture takes until the test lets it end, as a very large one would.
    QSemaphore firstMayEnd;
    const QString first = QString::fromLatin1(c.steps.front());
    QMutex decodedLock;
    QStringList decoded;
    // The decode function runs on another thread, so the list is only touched under the mutex, and
    // this lambda returns a copy.
    const auto decodedSoFar = [&] {
        QMutexLocker hold(&decodedLock);
        return decoded;
    };
    // The fake decoder records the path and stalls if it is the first one. It then returns a 4x4
    // image tagged with its path, so the handler can tell which picture arrived.
    PreviewDecoder decoder([&](const PreviewSource& source) {
        {
            QMutexLocker hold(&decodedLock);
            decoded << source.path;
        }
        if (source.path == first)
            firstMayEnd.acquire();
        QImage image(4, 4, QImage::Format_RGB32);
        image.setText("path", source.path);
        return image;
    });
    QStringList shown;
    QObject::connect(&decoder, &PreviewDecoder::decoded,
                     [&](const QImage& image) { shown << image.text("path"); });
    // All steps are issued back to back with no events run between them, while the first decode is
    // stalled.
    for (const char* step : c.steps) {
        if (QByteArray(step) == "-")
            decoder.drop();
        else
            decoder.request({QString::fromLatin1(step), {}});
    }
    // However the requests went, nothing else is decoded while the first one runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !decodedSoFar().isEmpty(); }, 30000));
    // Only the first path has been decoded so far, whatever requests followed, which shows a
    // single decode at a time.
    EXPECT_EQ(decodedSoFar(), QStringList{first});
    firstMayEnd.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !decoder.decoding(); }, 30000));
    // In the first case, each drop is followed by a return to /huge.png and /small.png replaces
    // the last waiting request. As a result, /huge.png is decoded once but only /small.png is
    // shown.
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(decodedSoFar(), c.decoded);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PreviewDecoderTest, ::testing::Values(
    DecodeCase{"six visits to a huge picture then a small one",
               {"/huge.png", "-", "/huge.png", "-", "/huge.png", "-", "/huge.png", "-", "/huge.png", "-",
                "/huge.png", "-", "/small.png"},                          {"/small.png"}, {"/huge.png", "/small.png"}},
    DecodeCase{"a newer request replaces the one waiting",
               {"/huge.png", "/a.png", "/b.png"},                         {"/b.png"},     {"/huge.png", "/b.png"}},
    DecodeCase{"coming back to the picture being decoded takes it over",
               {"/huge.png", "-", "/huge.png"},                           {"/huge.png"},  {"/huge.png"}},
    DecodeCase{"the picture of a row left is not shown",
               {"/huge.png", "-"},                                        {},             {"/huge.png"}}),
    test::SituationName());
// clang-format on

TEST_F(HoverPreviewTest, AFileQtCannotDecodeShowsTheThumbnailExifToolExtracts) {
    // A JPEG of a coding process Qt does not decode (lossless) still carries an EXIF thumbnail.
    const QString path = folder.filePath("raw.jpg");
    // A 400x300 JPEG is made and then rewritten in place so that its frame header declares the
    // coding process named above.
    test::makeImage(path, 400, 300);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    // indexOf returns -1 when nothing is found, so this assertion rejects a missing marker as well
    // as one at offset 0.
    ASSERT_GT(frame, 0);
    // Only one byte changes and the length stays the same, so writing from offset 0 replaces the
    // file's content exactly.
    bytes[frame + 1] = char(0xC3);
    file.seek(0);
    file.write(bytes);
    file.close();
    const QString thumbnail = folder.filePath("thumb.jpg");
    QImage red(160, 120, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(thumbnail));
    test::writeTags(path, {"-ThumbnailImage<=" + thumbnail});
    // This confirms that Qt really fails on the altered file, so any picture in the tip must come
    // from the thumbnail.
    ASSERT_TRUE(DecodePreview({path, {}}).isNull()) << "Qt decodes the stand-in after all";

    // The reader pool is started and awaited here, and the test stops unless the pool ends up
    // Ready.
    readers->start();
    ASSERT_TRUE(runEventsUntil([this] { return readers->state() != ReaderPool::State::Starting; }));
    ASSERT_EQ(readers->state(), ReaderPool::State::Ready);
    window->results().append(path, {{"Make", "Canon"}});
    hover(Control::ResultsList, 0);
    ASSERT_TRUE(waitForTip());
    const QImage shown = shownPicture();
    // The 160x120 thumbnail scaled to 256x192 has the same size the 400x300 original would give,
    // so only its colour tells them apart.
    EXPECT_EQ(shown.size(), QSize(256, 192));
    // The bounds are loose because JPEG compression keeps the centre near pure red but not exact.
    const QColor middle = shown.pixelColor(128, 96);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
    EXPECT_EQ(control<QLabel>("PreviewPath")->text(), path);
}

} // namespace
