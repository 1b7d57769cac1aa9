#include "OpenFiles.h"

#include "ResultTable.h"
#include "common/EventPacing.h"
#include "platform/Clock.h"

#include <QSet>
#include <QThread>

namespace glim {

void PauseSeconds(double seconds, Clock& clock) {
    const double start = clock.secondsSinceMidnight();
    for (;;) {
        const double now = clock.secondsSinceMidnight();
        double elapsed = now - start;
        if (now < start)
            elapsed += 86400;
        if (elapsed >= seconds)
            return;
        PumpEvents();
        QThread::msleep(10); // a pause, not a spin
    }
}

QStringList DistinctPaths(const ResultTable& list) {
    QStringList paths;
    QSet<QString> seen;
    EventPacer pacer;
    for (int r = 0; r < list.rows(); ++r) {
        pacer.tick();
        if (r >= list.rows())
            break;
        QString path = list.cell(r, ResultColumn::Image).toString();
        if (path.isEmpty() || seen.contains(path))
            continue;
        seen.insert(path);
        paths << path;
    }
    return paths;
}

} // namespace glim
