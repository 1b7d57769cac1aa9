// SPDX-License-Identifier: GPL-3.0-or-later
#include "HoverPreview.h"

#include "app/window/MainWindow.h"
#include "app/window/ResultsSelection.h"
#include "app/window/SearchController.h"
#include "common/NativeText.h"
#include "filelist/FileListModel.h"
#include "results/ResultsModel.h"
#include "search/readers/ReaderPool.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTreeView>
#include <QVBoxLayout>
#include <array>

namespace glim {

namespace {

// How long, in milliseconds, the pointer must stay on the same path before the file is decoded;
// each new path restarts the wait.
constexpr int RestMs = 500;

// Where ExifTool keeps a viewable picture inside a file Qt cannot decode, best first.
const std::array<const char*, 3> EmbeddedImageTags = {"PreviewImage", "ThumbnailImage", "JpgFromRaw"};

} // namespace

HoverPreview::HoverPreview(MainWindow& window)
    : m_window(window), m_inputList(window.control<QTreeView>(Control::InputList)),
      m_resultsList(window.control<QTreeView>(Control::ResultsList)) {
    // Mouse events go to the viewport, not to the view, so the filter sits on each viewport.
    for (QAbstractItemView* view : {m_inputList, m_resultsList})
        view->viewport()->installEventFilter(this);
    // Single shot, so one rest starts one decode; moving to another path restarts it.
    m_rest.setSingleShot(true);
    m_rest.setInterval(RestMs);
    connect(&m_rest, &QTimer::timeout, this, &HoverPreview::decodeFile);
    connect(&m_decoder, &PreviewDecoder::decoded, this, &HoverPreview::decoded);
    // Every read the pool finishes arrives here; imageRead keeps only the one whose ticket this
    // object holds.
    connect(&window.context().readers, &ReaderPool::fileRead, this, &HoverPreview::imageRead);

    // A top-level tooltip frame floats over the lists, and parenting it to the window deletes it
    // with the window.
    m_tip = new QFrame(&window, Qt::ToolTip);
    m_tip->setObjectName(QStringLiteral("PreviewTip"));
    m_tip->setFrameShape(QFrame::Box);
    m_picture = new QLabel(m_tip);
    m_picture->setObjectName(QStringLiteral("PreviewPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_caption = new QLabel(m_tip);
    m_caption->setObjectName(QStringLiteral("PreviewPath"));
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setWordWrap(true);
    m_caption->setMaximumWidth(PreviewSide);
    auto* layout = new QVBoxLayout(m_tip);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_picture);
    layout->addWidget(m_caption);
}

HoverPreview::~HoverPreview() = default;

bool HoverPreview::eventFilter(QObject* watched, QEvent* event) {
    // Anything other than the two viewports is passed on untouched.
    QAbstractItemView* view = watched == m_inputList->viewport()     ? m_inputList
                              : watched == m_resultsList->viewport() ? m_resultsList
                                                                     : nullptr;
    if (!view)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        // Kept for show, which runs after the decode finishes, when this move event is long gone.
        m_globalPos = move->globalPosition().toPoint();
        pointerAt(view, move->position().toPoint());
        break;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        forget();
        break;
    // Returning true swallows the event only while the picture is up.
    case QEvent::ToolTip:
        // The list's own hint would cover the picture.
        return m_tip->isVisible();
    default:
        break;
    }
    return false;
}

void HoverPreview::pointerAt(QAbstractItemView* view, const QPoint& pos) {
    const QModelIndex index = view->indexAt(pos);
    QString path;
    if (index.isValid())
        path = view == m_inputList
                   ? m_window.fileList().text(index.row())
                   : m_window.results().cell(ResultRowOf(index), ResultColumn::Image).toString();
    // The same path with a wait, read or decode still pending, or the tip shown, changes nothing.
    // Small moves within a row therefore do not restart the wait, nor do moves across a results
    // row's columns, which all read the Image cell.
    if (path == m_path && (m_rest.isActive() || m_tip->isVisible() || m_decoder.wanted() || m_ticket))
        return;
    forget();
    m_path = path;
    // Off the rows the path is empty, so no wait starts.
    if (!m_path.isEmpty())
        m_rest.start();
}

void HoverPreview::forget() {
    m_rest.stop();
    m_path.clear();
    m_tip->hide();
    if (m_ticket) {
        m_window.context().readers.abandon(m_ticket);
        m_ticket = 0;
    }
    // A decode already running goes on (it cannot be stopped) but shows nothing; the one waiting
    // for it is dropped, so a pointer passing over large pictures leaves no queue behind.
    m_decoder.drop();
}

void HoverPreview::decodeFile() {
    // Each new path starts again from the first tag.
    m_embeddedTried = 0;
    m_decoder.request({m_path, {}});
}

// A null image, from the file or from embedded bytes, moves on to the next tag. For example: the
// file fails, then PreviewImage comes back empty, then ThumbnailImage decodes and is shown.
void HoverPreview::decoded(const QImage& image) {
    if (!image.isNull())
        show(image);
    else
        askExifTool();
}

void HoverPreview::askExifTool() {
    ReaderPool& readers = m_window.context().readers;
    // Once all three tags have been tried, or the pool cannot serve, nothing is shown.
    if (m_embeddedTried >= int(EmbeddedImageTags.size()) || m_window.search().inProgress() ||
        readers.state() != ReaderPool::State::Ready)
        return;
    // Post-increment, so the next failure asks for the next tag.
    m_ticket = readers.readImage(m_path, QLatin1String(EmbeddedImageTags[size_t(m_embeddedTried++)]));
}

void HoverPreview::imageRead(quint64 ticket, const ReadOutcome& outcome) {
    // A stale ticket from an abandoned read, or a read made by someone else, is ignored.
    if (ticket == 0 || ticket != m_ticket)
        return;
    m_ticket = 0;
    if (outcome.image.isEmpty()) {
        askExifTool();
        return;
    }
    // Embedded bytes go through the same decoder, so they keep its one-at-a-time rule and its
    // scaling.
    m_decoder.request({m_path, outcome.image});
}

void HoverPreview::show(const QImage& image) {
    m_picture->setPixmap(QPixmap::fromImage(image));
    m_caption->setText(displayEscaped(m_path));
    // Fits the frame to the new picture before it is placed.
    m_tip->adjustSize();
    // Offset from the pointer so that the tip does not lie under it.
    m_tip->move(m_globalPos + QPoint(16, 16));
    m_tip->show();
}

} // namespace glim
