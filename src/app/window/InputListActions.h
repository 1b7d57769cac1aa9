// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCursor>
#include <QObject>
#include <QPersistentModelIndex>
#include <optional>

class QMimeData;
class QTreeView;

namespace glim {

class FileListFeed;
class MainWindow;

/// The input list's handlers: adding files by dialog, by folder, by drop and from the samples,
/// moving rows by dragging them, and removing them.
class InputListActions : public QObject {
    Q_OBJECT
public:
    explicit InputListActions(MainWindow& window);

    void addImageFiles();
    void addFolderOfImages();
    void loadSampleFiles();
    void clearList();
    /// Removes the selected row (Delete, double-click); nothing while busy.
    void removeSelectedRow();

    /// Whether a drag over the list may drop here: only local files and folders.
    bool canDrop(const QMimeData* data) const;
    /// A dropped folder brings in every file under it.
    void addDropped(const QStringList& paths);
    /// Whether a folder is being walked; the window shows the hourglass meanwhile.
    bool walking() const;

    /// The row-moving gesture: press, pick the row, move over others, release.
    void beginRowMove();
    void pickRowToMove(const QModelIndex& item);
    void moveRowTo(const QPoint& position);
    void endRowMove();

    void setRowMovePointer(std::optional<QCursor> pointer) { m_movePointer = std::move(pointer); }
    /// While a row is moved the list shows its own pointer instead of the window's.
    bool showsOwnPointer() const { return m_ownPointer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTreeView* view() const;

    void walkingChanged(bool walking);

    MainWindow& m_window;
    FileListFeed* m_feed;
    // The moved row is held by a persistent index, so a row removed meanwhile is forgotten
    // rather than acted on.
    bool m_moving = false;
    QPersistentModelIndex m_movedRow;
    std::optional<QCursor> m_movePointer;
    bool m_ownPointer = false;
};

} // namespace glim
