// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressDisplay.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace glim {

QString IdleProgressText() {
    //: The progress bar's text while nothing is going on.
    return QCoreApplication::translate("glim::ProgressDisplay", "Progress Bar");
}

void PlainProgress::setValue(double value) {
    m_value = int(std::clamp(std::floor(value), 0.0, 100.0));
}

} // namespace glim
