// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <functional>

namespace glim {

class ErrorBoxDisplay;
class FileListModel;
class FolderScan;

/// Adds to the input list in the order the additions were asked for. A folder is walked off the
/// window's thread and its files come in batches as they are found; whatever is asked for while
/// a walk goes (another folder, dropped or picked files) waits for it, so that each walk's rows
/// stay together and in their order, as if it had been added at once.
class FileListFeed : public QObject {
    Q_OBJECT
public:
    /// `boxes` shows the walk's error box, on this object's thread.
    FileListFeed(FileListModel& list, ErrorBoxDisplay& boxes, QObject* parent = nullptr);
    /// A walk still going is stopped; what waited for it is dropped with the list.
    ~FileListFeed() override;

    /// Walks `folder` and all its sub-folders for the files that match `pattern`.
    void addFolder(const QString& folder, const QString& pattern);
    /// Runs `step` (which adds to the list) once the walks asked for before have ended: at once
    /// when none is waiting or going.
    void then(std::function<void()> step);

    /// From the start of a walk until no walk is waiting or going.
    bool walking() const { return m_walking; }

Q_SIGNALS:
    void walkingChanged(bool walking);

private:
    struct Pending {
        QString folder;
        QString pattern;
        std::function<void()> step; // set: a step; empty: a walk of `folder`
    };

    void next();
    void scanEnded();

    FileListModel& m_list;
    ErrorBoxDisplay& m_boxes;
    std::deque<Pending> m_pending;
    FolderScan* m_scan = nullptr;
    bool m_walking = false;
    bool m_inNext = false;
};

} // namespace glim
