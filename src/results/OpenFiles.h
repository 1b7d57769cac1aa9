// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace glim {

class ResultTable;

/// The distinct paths of the list, compared exactly, in the order first met; empty texts left out.
QStringList DistinctPaths(const ResultTable& list);

/// Hands out paths one at a time, a pause after each one that was opened, from a timer: the window
/// goes on handling its events meanwhile. Deletes itself once the last pause is over.
class PacedOpening : public QObject {
    Q_OBJECT
public:
    /// Called for each path in turn; returns whether it opened the file, which earns the pause
    /// (a file that is not there is passed over at once).
    using OpenOne = std::function<bool(const QString& path)>;

    PacedOpening(QStringList paths, int pauseMs, OpenOne open, QObject* parent);
    /// The first path is handled at once, within this call.
    void start();

Q_SIGNALS:
    /// After the pause that follows the last file opened.
    void finished();

private:
    void next();

    QStringList m_paths;
    qsizetype m_next = 0;
    OpenOne m_open;
    QTimer m_pause;
};

} // namespace glim
