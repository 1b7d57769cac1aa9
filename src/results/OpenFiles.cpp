// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenFiles.h"

#include "ResultTable.h"

#include <QSet>

namespace glim {

QStringList DistinctPaths(const ResultTable& list) {
    QStringList paths;
    QSet<QString> seen;
    for (int r = 0; r < list.rows(); ++r) {
        QString path = list.cell(r, ResultColumn::Image).toString();
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        paths << path;
    }
    return paths;
}

PacedOpening::PacedOpening(QStringList paths, int pauseMs, OpenOne open, QObject* parent)
    : QObject(parent), m_paths(std::move(paths)), m_open(std::move(open)) {
    m_pause.setSingleShot(true);
    // Never short of the pause: a coarse timer may fire a little early.
    m_pause.setTimerType(Qt::PreciseTimer);
    m_pause.setInterval(pauseMs);
    connect(&m_pause, &QTimer::timeout, this, &PacedOpening::next);
}

void PacedOpening::start() {
    next();
}

void PacedOpening::next() {
    while (m_next < m_paths.size()) {
        // A box shown for a missing file lets events run: the timer is not running then, so no
        // second step can start inside this one.
        if (m_open(m_paths[m_next++])) {
            m_pause.start();
            return;
        }
    }
    Q_EMIT finished();
    deleteLater();
}

} // namespace glim
