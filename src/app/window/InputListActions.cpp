// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputListActions.h"

#include "MainWindow.h"
#include "SearchController.h"
#include "app/core/SampleFiles.h"
#include "app/core/SettingsStore.h"
#include "common/ErrorTrap.h"
#include "filelist/FileListFeed.h"
#include "filelist/FileListModel.h"
#include "filelist/FolderWalk.h"
#include "platform/DesktopOpener.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTreeView>

namespace glim {

namespace {

// Beyond this many characters the dialog's answer is refused: "Add All" is the way for so many.
constexpr qsizetype OpenAnswerLimit = 30000;

} // namespace

// Every addition to the list goes through m_feed, either as a folder walk or as a callable handed
// to then().
InputListActions::InputListActions(MainWindow& window)
    : m_window(window), m_feed(new FileListFeed(window.fileList(), window.context().services.boxes, this)) {
    connect(m_feed, &FileListFeed::walkingChanged, this, &InputListActions::walkingChanged);
    QTreeView* list = view();
    // The viewport's MouseButtonPress reaches the filter (beginRowMove) before the view emits
    // pressed, so m_moving is already true when a row is picked.
    connect(list, &QTreeView::pressed, this, &InputListActions::pickRowToMove);
    // Key events arrive at the view and mouse and drag events at its viewport, so both are
    // filtered.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}

QTreeView* InputListActions::view() const {
    return m_window.control<QTreeView>(Control::InputList);
}

bool InputListActions::eventFilter(QObject* watched, QEvent* event) {
    QTreeView* list = view();
    // Delete is consumed even when nothing is removed (busy, empty list, no selection), so the
    // view never sees it.
    if (watched == list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeSelectedRow();
        return true;
    }
    if (watched != list->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // The double-click is consumed, so the view never handles it itself.
        removeSelectedRow();
        return true;
    case QEvent::MouseButtonPress:
        // Press and release return false, so the view still selects the pressed row and emits
        // pressed, which pickRowToMove relies on.
        beginRowMove();
        return false;
    case QEvent::MouseButtonRelease:
        endRowMove();
        return false;
    case QEvent::MouseMove:
        moveRowTo(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Pressing and moving reorders rows here; the view must not also drag-select.
        return m_moving;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (canDrop(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Drag events are always consumed; ignore() still tells the source the drop is refused.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!canDrop(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The drop was accepted as soon as at least one local path came out of its URLs, as
        // canDrop checks.
        addDropped(LocalPathsOfUrls(drop->mimeData()->urls()));
        return true;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Adding files

void InputListActions::addImageFiles() {
    const Services& services = m_window.context().services;
    FileListModel& files = m_window.fileList();
    ErrorTrap trap(services.boxes, m_window.handlerLocation(Control::AddImageFiles));
    OpenFilesAnswer answer;
    trap(100, [&] {
        answer = services.dialogs.openFiles(
            tr("Add File(s) - Use Ctrl & Shift to select multiple files"),
            //: The description of the pictures the file dialog offers
            QStringLiteral("%1 (*.bmp;*.jpg;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpeg;*.gif;*.png|")
                .arg(tr("Image Files")));
    });
    // Nothing picked: nothing is added.
    if (trap.test(110, [&] { return answer.isEmpty(); }))
        return;
    // An answer of 30001 is refused whole, while 30000 still passes; no file of it is added.
    if (trap.test(120, [&] { return answer.totalLength() > OpenAnswerLimit; })) {
        m_window.info(
            tr("You've selected too many files to add.\r\rPlease try adding via the \"Add All\" button."));
        return;
    }
    if (!answer.singlePath.isEmpty()) {
        // The path is captured by value, so the callable does not depend on answer's lifetime.
        trap(130, [&] { m_feed->then([&files, path = answer.singlePath] { files.append(path); }); });
        return;
    }
    QStringList paths;
    // Both steps carry 140, so a failure in either is reported with the same number.
    trap(140, [&] { paths = answer.pickedPaths(); });
    trap(140, [&] { m_feed->then([&files, paths] { files.append(paths); }); });
}

void InputListActions::addFolderOfImages() {
    const WindowContext& ctx = m_window.context();
    ErrorTrap trap(ctx.services.boxes, m_window.handlerLocation(Control::AddFolderOfImages));
    QString extension;
    // The extension used last time is offered again, "jpg" when none is stored.
    trap(100, [&] {
        extension =
            ctx.settings.read(AppName, SectionName, QStringLiteral("Extension"), QStringLiteral("jpg"));
    });
    QString answer;
    trap(110, [&] {
        answer = ctx.services.boxes.input(
            tr("Enter file extension to load:\r\r(* for all files, txt for all txt files, doc "
               "for all doc files, etc.)"),
            m_window.applicationTitle(), extension);
    });
    if (trap.test(120, [&] { return answer.isEmpty(); }))
        return;
    // Stored before the folder is asked for, so the extension is kept even when no folder is then
    // chosen.
    trap(130, [&] { ctx.settings.write(AppName, SectionName, QStringLiteral("Extension"), answer); });
    QString folder;
    trap(140, [&] {
        // The folder chosen last time is the dialog's start; an empty string when none is stored.
        const QString last = ctx.settings.read(AppName, SectionName, QStringLiteral("LastFolder"), QString());
        folder = ctx.services.dialogs.browseForFolder(tr("Please select folder:"), last);
    });
    if (trap.test(150, [&] { return folder.isEmpty(); }))
        return;
    trap(160, [&] { ctx.settings.write(AppName, SectionName, QStringLiteral("LastFolder"), folder); });
    // The walk shows the hourglass until its last file is in.
    trap(170, [&] { m_feed->addFolder(folder, QStringLiteral("*.") + answer); });
}

void InputListActions::loadSampleFiles() {
    const WindowContext& ctx = m_window.context();
    ErrorTrap trap(ctx.services.boxes, m_window.handlerLocation(Control::LoadSampleFiles));
    trap(100, [&] {
        // The samples are queued through the feed like any other addition, before the question
        // about their folder is asked.
        m_feed->then([this] { LoadSampleFiles(m_window.fileList(), m_window.context().settings); });
        if (ctx.services.boxes.question(
                tr("Would you like this software to open the folder where these sample files are "
                   "stored (so that you can view them before working with them)?"),
                m_window.applicationTitle()))
            m_window.openOnDesktop(ctx.dataFolder + QStringLiteral("/Samples/"));
    });
    trap(110, [&] { m_window.control<QLineEdit>(Control::Phrase)->setText(QStringLiteral("864")); });
}

bool InputListActions::canDrop(const QMimeData* data) const {
    // Null mime data and data with no local paths are both refused.
    return data && !LocalPathsOfUrls(data->urls()).isEmpty();
}

void InputListActions::addDropped(const QStringList& paths) {
    FileListModel& files = m_window.fileList();
    for (const QString& path : paths) {
        // A folder is walked for every file ("*.*"); each plain file is appended by a callable of
        // its own, in the order dropped.
        if (IsFolder(path))
            m_feed->addFolder(path, QStringLiteral("*.*"));
        else
            m_feed->then([&files, path] { files.append(path); });
    }
}

bool InputListActions::walking() const {
    return m_feed->walking();
}

void InputListActions::walkingChanged(bool walking) {
    if (walking)
        m_window.setMousePointer(WindowPointer::Hourglass);
    else if (!m_window.search().inProgress()) // a search still going keeps its hourglass
        m_window.setMousePointer(WindowPointer::Default);
}

// ---------------------------------------------------------------------------------------------
// Removing and moving rows

void InputListActions::clearList() {
    ErrorTrap trap(m_window.context().services.boxes, m_window.handlerLocation(Control::ClearList));
    // Nothing is cleared while the window reports itself busy.
    if (trap.test(100, [&] { return m_window.isBusy(); }))
        return;
    trap(110, [&] { m_window.fileList().clear(); });
}

void InputListActions::removeSelectedRow() {
    FileListModel& files = m_window.fileList();
    // Nothing is removed while busy or from an empty list; with several rows selected, only the
    // first of the selection is removed.
    if (m_window.isBusy() || files.count() == 0)
        return;
    const QModelIndexList selected = view()->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    files.removeAt(selected.first().row());
}

void InputListActions::beginRowMove() {
    // Set on every press on the viewport, even outside any row; only endRowMove clears it.
    m_moving = true;
}

void InputListActions::pickRowToMove(const QModelIndex& item) {
    // The move pointer is set only when one was loaded; m_ownPointer then makes the window's
    // setMousePointer leave the viewport alone until release.
    if (m_movePointer) {
        view()->viewport()->setCursor(*m_movePointer);
        m_ownPointer = true;
    }
    const QModelIndexList selected = view()->selectionModel()->selectedRows();
    // The selected row wins over the pressed one; the pressed row is used only when nothing is
    // selected.
    m_movedRow = selected.isEmpty() ? QPersistentModelIndex(item) : QPersistentModelIndex(selected.first());
}

void InputListActions::moveRowTo(const QPoint& position) {
    // Any move over the list brings back the default pointer unless busy, whether or not a row is
    // being moved.
    if (!m_window.isBusy() && m_window.mousePointer() != WindowPointer::Default)
        m_window.setMousePointer(WindowPointer::Default);
    if (!m_moving)
        return;
    QTreeView* list = view();
    FileListModel& files = m_window.fileList();
    const QModelIndex target = list->indexAt(position);
    // A move over no row, or after the picked row has gone, changes nothing.
    if (!target.isValid() || !m_movedRow.isValid())
        return;
    const int from = m_movedRow.row();
    const int to = target.row();
    // Rows are swapped by text, not moved: dragging row 2 over row 3 swaps their texts, then row 3
    // over row 4 swaps again, so the text travels one row at a time. Equal texts, including from
    // == to, leave the list as it is.
    if (files.text(from) == files.text(to))
        return;
    const QString moving = files.text(from);
    files.setText(from, files.text(to));
    files.setText(to, moving);
    // The selection and m_movedRow follow the text to its new row, so the next move starts from
    // there.
    list->selectionModel()->setCurrentIndex(files.index(to, 0), QItemSelectionModel::ClearAndSelect);
    m_movedRow = QPersistentModelIndex(files.index(to, 0));

    // Near the top or bottom edge the list scrolls on, one row at a time.
    const int rowHeight = std::max(1, list->sizeHintForRow(0));
    if (position.y() < rowHeight && to > 0)
        list->scrollTo(files.index(to - 1, 0));
    else if (position.y() > list->viewport()->height() - rowHeight && to + 1 < files.count())
        list->scrollTo(files.index(to + 1, 0));
}

void InputListActions::endRowMove() {
    m_moving = false;
    if (m_ownPointer) {
        m_ownPointer = false;
        // The viewport takes the window's current pointer again, which setMousePointer skipped
        // while the list showed its own.
        view()->viewport()->setCursor(m_window.cursor());
    }
}

} // namespace glim
