// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clock.h"

#include <QTime>

namespace glim {

double SystemClock::secondsSinceMidnight() {
    // Dividing by 1000.0 keeps the milliseconds as a fraction: 1500 ms gives 1.5.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

} // namespace glim
