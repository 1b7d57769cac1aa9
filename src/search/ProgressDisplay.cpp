/*
 * Defines the stored value of the windowless progress display and the event pump.
 */
#include "ProgressDisplay.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace glim {

void PlainProgress::setValue(double value) { m_value = int(std::clamp(std::floor(value), 0.0, 100.0)); }

void PumpEvents() { QCoreApplication::processEvents(); }

} // namespace glim
