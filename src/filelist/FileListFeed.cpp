// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileListFeed.h"

#include "FileListModel.h"
#include "FolderScan.h"
#include "common/ErrorBox.h"

namespace glim {

FileListFeed::FileListFeed(FileListModel& list, ErrorBoxDisplay& boxes, QObject* parent)
    : QObject(parent), m_list(list), m_boxes(boxes) {}

FileListFeed::~FileListFeed() {
    // Before the list the rows would go to is gone.
    delete m_scan;
}

void FileListFeed::addFolder(const QString& folder, const QString& pattern) {
    m_pending.push_back({folder, pattern, {}});
    next();
}

void FileListFeed::then(std::function<void()> step) {
    m_pending.push_back({{}, {}, std::move(step)});
    next();
}

void FileListFeed::next() {
    // A step that asks for more only queues it; this loop takes it in turn.
    if (m_inNext)
        return;
    m_inNext = true;
    while (!m_scan && !m_pending.empty()) {
        Pending pending = std::move(m_pending.front());
        m_pending.pop_front();
        if (pending.step) {
            try {
                pending.step();
            } catch (...) {
                m_inNext = false;
                throw;
            }
            continue;
        }
        m_scan = new FolderScan(pending.folder, pending.pattern, this);
        connect(m_scan, &FolderScan::filesFound, this,
                [this](const QStringList& rows) { m_list.append(rows); });
        connect(m_scan, &FolderScan::errorBox, this,
                [this](const QString& text, const QString& title) { m_boxes.showErrorBox(text, title); });
        connect(m_scan, &FolderScan::finished, this, &FileListFeed::scanEnded);
        if (!m_walking) {
            m_walking = true;
            Q_EMIT walkingChanged(true);
        }
        m_scan->start();
    }
    m_inNext = false;
    if (!m_scan && m_walking) {
        m_walking = false;
        Q_EMIT walkingChanged(false);
    }
}

void FileListFeed::scanEnded() {
    // Its thread has sent its last signal; the scan goes once this one is handled.
    m_scan->deleteLater();
    m_scan = nullptr;
    next();
}

} // namespace glim
